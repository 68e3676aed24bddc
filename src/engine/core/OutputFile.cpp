/*
 * Wraps a C file stream so that the first failure sticks. Each operation reports through fail(),
 * after which write and flush refuse to go on until open() clears the error.
 */
#include "engine/core/OutputFile.h"

#include <cerrno>
#include <cstring>

namespace engine {

OutputFile::~OutputFile() {
  if (file_) std::fclose(file_);
}

bool OutputFile::fail(int error) {
  // Keeps the first reason; an errno left at 0 is reported as EIO.
  if (error_.empty()) error_ = path_.string() + ": " + std::strerror(error ? error : EIO);
  return false;
}

bool OutputFile::open(const std::filesystem::path& path) {
  if (file_) std::fclose(file_);
  path_ = path;
  error_.clear();
  errno = 0;
  file_ = std::fopen(path.c_str(), "wb");
  return file_ ? true : fail(errno);
}

bool OutputFile::write(std::string_view bytes) {
  if (failed()) return false;
  if (!file_) return fail(EBADF);
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) return fail(errno);
  return true;
}

bool OutputFile::flush() {
  if (failed()) return false;
  if (!file_) return fail(EBADF);
  errno = 0;
  return std::fflush(file_) == 0 ? true : fail(errno);
}

bool OutputFile::close() {
  if (!file_) return !failed();
  // A flush failure is recorded, yet the stream is still closed below, so the handle does not
  // leak.
  flush();
  std::FILE* file = file_;
  file_ = nullptr;
  errno = 0;
  if (std::fclose(file) != 0) fail(errno);
  return !failed();
}

std::string OutputFile::writeWhole(const std::filesystem::path& path, std::string_view bytes) {
  OutputFile out;
  if (out.open(path) && out.write(bytes)) out.close();
  return out.error();
}

}  // namespace engine
