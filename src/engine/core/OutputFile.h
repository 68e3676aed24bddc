#pragma once

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A failed output that ends the run; the message names the file and why.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file the program writes for someone else to read: a trace, a recording,
// a screenshot. Every write, flush and close is checked, so a full disk or
// /dev/full is never reported as success. The first failure is kept as an
// error text of the form "<file>: <reason>"; later writes do nothing.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates or truncates the file; false (and error()) if it cannot.
  bool open(const std::filesystem::path& path);
  bool write(std::string_view bytes);
  // Hands what was written to the system, so a run that dies keeps it.
  bool flush();
  // Flushes and closes; false if anything written was lost.
  bool close();

  bool isOpen() const { return file_ != nullptr; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  const std::filesystem::path& path() const { return path_; }

  // Writes a whole file at once; the error text, empty when it was written.
  static std::string writeWhole(const std::filesystem::path& path, std::string_view bytes);

 private:
  bool fail(int error);

  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  std::string error_;
};

}  // namespace engine
