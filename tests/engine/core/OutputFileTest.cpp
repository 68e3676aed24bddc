/*
 * Checks that file output reports what went wrong as text of the form "path: reason". Each test
 * gets its own temporary folder, which SetUp stocks with a folder and a regular file to provoke
 * errors and TearDown removes. Writing in one call returns the error, empty on success, while the
 * stepwise calls return a bool and keep the text in error(). A trace turns the same failure into a
 * thrown OutputError.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/OutputFile.h"
#include "engine/core/Trace.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

class OutputFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(testing::TempDir()) / "output-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a writable buffer, and folder_ can
    // be set only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    fs::create_directory(folder_ / "a-folder");
    std::ofstream(folder_ / "a-file") << "x";
  }
  void TearDown() override { fs::remove_all(folder_); }

  static std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path folder_;
};

TEST_F(OutputFileTest, WritesWhatItIsGiven) {
  const fs::path file = folder_ / "out.txt";
  // The explicit length keeps the zero byte in the middle; built from the literal alone, the
  // string would end after "one".
  EXPECT_EQ(OutputFile::writeWhole(file, std::string("one\0two", 7)), "");
  EXPECT_EQ(readAll(file), std::string("one\0two", 7));
}

// Conditions that hold as root too: a full device, a folder where the file
// should be, a path under a regular file.
TEST_F(OutputFileTest, FailuresNameTheFileAndTheReason) {
  const struct {
    fs::path path;
    const char* reason;
  } cases[] = {
      {"/dev/full", "No space left on device"},
      {folder_ / "a-folder", "Is a directory"},
      {folder_ / "a-file" / "out.txt", "Not a directory"},
      {folder_ / "missing" / "out.txt", "No such file or directory"},
  };
  for (const auto& c : cases) {
    const std::string error = OutputFile::writeWhole(c.path, "some bytes");
    EXPECT_EQ(error, c.path.string() + ": " + c.reason);
  }
}

TEST_F(OutputFileTest, TheFirstFailureStays) {
  OutputFile out;
  ASSERT_TRUE(out.open("/dev/full"));
  // This write succeeds because the bytes only reach a buffer. The flush meets the full device,
  // and from then on each call fails while error() keeps the first reason.
  EXPECT_TRUE(out.write("buffered, not yet lost"));
  EXPECT_FALSE(out.flush());
  EXPECT_FALSE(out.write("more"));
  EXPECT_FALSE(out.close());
  EXPECT_EQ(out.error(), "/dev/full: No space left on device");
}

TEST_F(OutputFileTest, ATraceThatCannotBeWrittenStopsTheRun) {
  Trace trace;
  ASSERT_TRUE(trace.open("/dev/full"));
  try {
    // The line has to reach the device within this call, or the failure would not show here.
    trace.endFrame(0, 0);
    FAIL() << "a lost trace line went unnoticed";
  } catch (const OutputError& e) {
    EXPECT_STREQ(e.what(), "cannot write the trace /dev/full: No space left on device");
  }

  Trace intoFolder;
  EXPECT_FALSE(intoFolder.open((folder_ / "a-folder").string()));
  EXPECT_EQ(intoFolder.error(), (folder_ / "a-folder").string() + ": Is a directory");
}

}  // namespace
}  // namespace engine
