/*
 * Records a short session to a real file and reads it back with the script parser, then checks how
 * failures are told. A file that cannot be opened gives false and a message from error(), while a
 * write that fails later throws.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/InputScript.h"
#include "engine/app/SessionRecorder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(SessionRecorder, WritesAScriptThatReadsBack) {
  // The process id keeps test runs at the same time off each other's file.
  const fs::path file = fs::path(::testing::TempDir()) / ("session-" + std::to_string(::getpid()) + ".txt");
  {
    SessionRecorder recorder;
    ASSERT_TRUE(recorder.open(file.string()));
    recorder.seed(42);
    recorder.frame(0, 0, {});
    recorder.frame(1, 33, {InputEvent{1, InputEvent::Kind::Down, 350, 372, "", true, 0, 1}});
    // Closed before the read below, so that everything written is in the file.
    recorder.close();
  }
  const InputScript script = InputScript::read(file.string());
  EXPECT_EQ(script.seed, 42u);
  EXPECT_EQ(script.clockOf(1), 33);
  EXPECT_EQ(script.frameEvents(1).size(), 1u);
  fs::remove(file);
}

// A full disk stops the session with the file's name, never a silent loss.
TEST(SessionRecorder, AFailedWriteNamesTheFile) {
  SessionRecorder recorder;
  // On Linux this device opens normally and fails each write with "no space left", so the error
  // can appear only once data is written out.
  ASSERT_TRUE(recorder.open("/dev/full"));
  try {
    recorder.seed(1);
    recorder.frame(0, 0, {});
    FAIL() << "the write to /dev/full was taken for a success";
  } catch (const OutputError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot write the recording /dev/full: No space left on device"),
              std::string::npos)
        << e.what();
  }
  SessionRecorder none;
  EXPECT_FALSE(none.open("/nonexistent-folder/session.txt"));
  EXPECT_NE(none.error().find("/nonexistent-folder/session.txt"), std::string::npos);
}

}  // namespace
}  // namespace engine
