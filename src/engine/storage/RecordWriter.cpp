#include "engine/storage/RecordWriter.h"

#include <algorithm>

namespace engine {

ImmediateWriter& ImmediateWriter::shared() {
  static ImmediateWriter writer;
  return writer;
}

#if ENGINE_RECORD_WRITER_THREAD

namespace {
// Records a program keeps: a few. Room for them from the start, so that
// handing a save over allocates nothing.
constexpr std::size_t kQueueRoom = 16;
}  // namespace

WriterThread::WriterThread() {
  queue_.reserve(kQueueRoom);
  thread_ = std::thread([this] { run(); });
}

WriterThread::~WriterThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void WriterThread::due(SaveJob& job) {
  {
    std::lock_guard lock(mutex_);
    if (std::find(queue_.begin(), queue_.end(), &job) == queue_.end()) queue_.push_back(&job);
  }
  wake_.notify_one();
}

void WriterThread::wait() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void WriterThread::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, with nothing left to write
    SaveJob* job = queue_.front();
    queue_.erase(queue_.begin());
    busy_ = true;
    lock.unlock();
    job->perform();
    lock.lock();
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
}

#endif

}  // namespace engine
