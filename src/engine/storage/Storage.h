#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/Record.h"

namespace engine {

class RecordWriter;

// Local key-value storage: named records, one file each in a folder.
class Storage {
 public:
  // Who writes the records: the caller, before set() and commit() return,
  // or a writer thread of the storage's own, while the caller goes on.
  enum class Writing { atOnce, onWriterThread };
  // Off the game's frame where the build has threads; at once where it has
  // none (the web edition).
  static constexpr Writing kOffTheFrame =
#if ENGINE_RECORD_WRITER_THREAD
      Writing::onWriterThread;
#else
      Writing::atOnce;
#endif

  // `report` hears of every damaged file found and every failed save.
  explicit Storage(std::filesystem::path folder, StorageReporter report = {},
                   Writing writing = Writing::atOnce);
  // Every save handed over is done and collected first.
  ~Storage();
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  // Record names become file names, so only [A-Za-z0-9_-]+ is accepted;
  // anything else throws std::invalid_argument. The same name opened again
  // gives the same record, with its changes.
  Record& open(std::string_view name);

  static bool isValidName(std::string_view name);

  // What became of the saves done since the last call, for every record
  // (Record::collect); on the game's thread, between frames.
  void collect();
  // Waits for every save handed over so far, then collects: at exit, and
  // between the frames of runs that must report in the same frame each time.
  void flush();

  // Runs after every completed save of any record.
  std::function<void()> onSaved;
  std::filesystem::path fileFor(std::string_view name) const;

 private:
  std::filesystem::path folder_;
  StorageReporter report_;
  std::map<std::string, std::unique_ptr<Record>, std::less<>> records_;
  // Declared after the records: it goes first, when nothing is due.
  std::unique_ptr<RecordWriter> writer_;
};

}  // namespace engine
