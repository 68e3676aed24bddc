#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/storage/SaveJob.h"

namespace engine {

// Does the saves that records hand over.
class RecordWriter {
 public:
  virtual ~RecordWriter() = default;
  // A save of the job's record has been handed over.
  virtual void due(SaveJob& job) = 0;
  // True when a save is done by the time due() returns.
  virtual bool atOnce() const = 0;
  // Returns once every save handed over so far is done.
  virtual void wait() = 0;
};

// In the caller's thread, before due() returns: where there are no threads
// (the web edition), and for records opened on their own.
class ImmediateWriter final : public RecordWriter {
 public:
  void due(SaveJob& job) override { job.perform(); }
  bool atOnce() const override { return true; }
  void wait() override {}

  static ImmediateWriter& shared();
};

#if ENGINE_RECORD_WRITER_THREAD
// On a thread of its own, so that the frame that saves only hands the
// values over. It makes no SDL calls. Going away, it does what is due first.
class WriterThread final : public RecordWriter {
 public:
  WriterThread();
  ~WriterThread() override;
  WriterThread(const WriterThread&) = delete;
  WriterThread& operator=(const WriterThread&) = delete;

  void due(SaveJob& job) override;
  bool atOnce() const override { return false; }
  void wait() override;

 private:
  void run();

  std::mutex mutex_;  // over the fields below
  std::condition_variable wake_, idle_;
  std::vector<SaveJob*> queue_;  // each job once, however many saves it holds
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};
#endif

}  // namespace engine
