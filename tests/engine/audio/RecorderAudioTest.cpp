/*
 * Runs RecorderAudio on a clock the tests move by hand and compares its log, line by line, with
 * the expected text. Sounds get a length, are loaded and then played; setting the clock and
 * pumping delivers the completions that have fallen due. The time in a log line is the clock's
 * reading when the line was written, so a completion carries the time of its pump and not the
 * moment the sound ended. The handle returned by play is what later stops and volume changes refer
 * to.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestWav.h"
#include "engine/audio/RecorderAudio.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// Starts with two loaded sounds, a 300 ms effect and a 1000 ms loop, at clock 0.
class RecorderAudioTest : public ::testing::Test {
 protected:
  // Loading writes log lines of its own, so the log is cleared last; the expected logs can then
  // begin with the first play.
  RecorderAudioTest() {
    audio.setLength("snd_Bounce", 300);
    audio.setLength("snd_Puto_Loop", 1000);
    audio.load("snd_Bounce");
    audio.load("snd_Puto_Loop");
    audio.clearLog();
  }

  // Sets the clock before pumping, so the pump sees the new time and stamps its lines with it.
  void at(std::int64_t ms) {
    audio.setClock(ms);
    audio.pump();
  }

  RecorderAudio audio;
};

// The second play starts 33 ms into the first and must not replace it. The ends are 1000 + 300 =
// 1300 and 1033 + 300 = 1333, but the second is logged @1400 because that is the next pump.
TEST_F(RecorderAudioTest, TwoPlaybacksInOneSlotBothComplete) {
  int completions = 0;
  audio.setClock(1000);
  Playback first = audio.play("snd_Bounce", 0, 1, [&] { ++completions; });
  audio.setClock(1033);
  Playback second = audio.play("snd_Bounce", 0, 1, [&] { ++completions; });
  EXPECT_NE(first, second);

  // One millisecond early delivers nothing; a pump at exactly the end time does.
  at(1299);
  EXPECT_EQ(completions, 0);
  at(1300);
  EXPECT_EQ(completions, 1);
  at(1400);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(audio.log(),
            (Log{"play snd_Bounce repeats=0 volume=1 @1000", "play snd_Bounce repeats=0 volume=1 @1033",
                 "complete snd_Bounce @1300", "complete snd_Bounce @1400"}));
}

// With Log::none the playbacks still run and complete, but no lines pile up over a long run.
TEST(RecorderAudioWithoutLog, PlaysOnAndKeepsNothing) {
  RecorderAudio audio({}, RecorderAudio::Log::none);
  audio.setLength("snd_Bounce", 300);
  audio.load("snd_Bounce");
  int completions = 0;
  // Each round moves the clock 1000 ms, well past the 300 ms length, so a playback completes in
  // its own round and none overlap.
  for (int i = 0; i < 100000; ++i) {
    audio.play("snd_Bounce", 0, 1, [&] { ++completions; });
    audio.setClock(audio.clock() + 1000);
    audio.pump();
  }
  EXPECT_EQ(completions, 100000);
  EXPECT_TRUE(audio.log().empty());
}

// Unstopped, the loop would end at 1000. The pump at 5000 is far beyond that, so a completion that
// survived the stop at 400 would show up in both the flag and the log.
TEST_F(RecorderAudioTest, StoppedPlaybackNeverCompletes) {
  bool completed = false;
  Playback tune = audio.play("snd_Puto_Loop", 0, 0.5, [&] { completed = true; });
  audio.setClock(400);
  audio.stop(tune);
  at(5000);
  EXPECT_FALSE(completed);
  EXPECT_EQ(audio.log(), (Log{"play snd_Puto_Loop repeats=0 volume=0.5 @0", "stop snd_Puto_Loop @400"}));
}

// The repeats count the plays after the first, so the end is length * (repeats + 1): 300 * (999 +
// 1) = 300000.
TEST_F(RecorderAudioTest, RepeatsLengthenThePlayback) {
  struct Case {
    int repeats;
    std::int64_t endsAt;
  };
  // The clock goes back to 0 in each round. That works because the round before has already
  // completed its playback, leaving none pending.
  for (Case c : {Case{0, 300}, Case{1, 600}, Case{999, 300000}}) {
    SCOPED_TRACE(c.repeats);
    bool completed = false;
    audio.setClock(0);
    audio.play("snd_Bounce", c.repeats, 1, [&] { completed = true; });
    at(c.endsAt - 1);
    EXPECT_FALSE(completed);
    at(c.endsAt);
    EXPECT_TRUE(completed);
  }
}

// A handle whose playback has ended must not act on a newer playback in the same channel. Such
// calls are still logged, with "stale" in place of the sound's name.
TEST_F(RecorderAudioTest, StaleHandleReachesNothing) {
  Playback old = audio.play("snd_Bounce", 0, 1);
  at(300);
  audio.setClock(500);
  bool completed = false;
  Playback fresh = audio.play("snd_Bounce", 0, 1, [&] { completed = true; });
  // A fatal assertion, since without the reuse the checks below would prove nothing about telling
  // the handles apart.
  ASSERT_EQ(fresh.channel, old.channel);  // the case that matters: the channel was reused

  audio.stop(old);
  audio.setVolume(old, 0);
  // A default-made handle is treated like one whose playback is over, hence the second "stop
  // stale" line.
  audio.stop(Playback{});
  // 500 + 300: the fresh playback ends on time, untouched by the calls above.
  at(800);
  EXPECT_TRUE(completed);
  EXPECT_EQ(audio.log(),
            (Log{"play snd_Bounce repeats=0 volume=1 @0", "complete snd_Bounce @300",
                 "play snd_Bounce repeats=0 volume=1 @500", "stop stale @500",
                 "setVolume stale volume=0 @500", "stop stale @500", "complete snd_Bounce @800"}));
}

// The launch loop: restarted from its own completion until stopped.
TEST_F(RecorderAudioTest, CompletionHandlerCanRestartAndTheRestartCanBeStopped) {
  // Holds the newest playback: the handler stores each new handle here, so the stop below reaches
  // the current round and not the first.
  Playback loop;
  // The handler passes itself on, so it needs a named std::function captured by reference; an auto
  // lambda could not name itself in its own initializer.
  std::function<void()> restart = [&] { loop = audio.play("snd_Puto_Loop", 0, 1, restart); };
  restart();
  at(1000);
  at(2000);
  // The third round began at 2000 and would end at 3000. Stopping it at 2500 breaks the chain, and
  // the pump at 4000 finds nothing to deliver.
  audio.setClock(2500);
  audio.stop(loop);
  at(4000);
  EXPECT_EQ(audio.log(), (Log{"play snd_Puto_Loop repeats=0 volume=1 @0", "complete snd_Puto_Loop @1000",
                              "play snd_Puto_Loop repeats=0 volume=1 @1000", "complete snd_Puto_Loop @2000",
                              "play snd_Puto_Loop repeats=0 volume=1 @2000", "stop snd_Puto_Loop @2500"}));
}

// A late pump delivers in the order the sounds ended, and a handler that stops
// a sound whose end is in the same batch suppresses its completion.
TEST_F(RecorderAudioTest, LatePumpDeliversInEndOrderAndHonoursStops) {
  // The loop runs from 0 to 1000 and the bounce from 100 to 400. Both are overdue at 2000, yet the
  // bounce goes first although it started later, and its handler stops the loop before the loop's
  // turn.
  std::vector<std::string> order;
  Playback loop = audio.play("snd_Puto_Loop", 0, 1, [&] { order.push_back("loop"); });
  audio.setClock(100);
  audio.play("snd_Bounce", 0, 1, [&] {
    order.push_back("bounce");
    audio.stop(loop);
  });
  at(2000);
  EXPECT_EQ(order, (std::vector<std::string>{"bounce"}));
}

// The volume is computed as 0.5 - 0.01 and must be logged as 0.49, without padding or a tail of
// rounding digits.
TEST_F(RecorderAudioTest, VolumesAreLoggedExactly) {
  Playback tune = audio.play("snd_Puto_Loop", 999, 0.5);
  double volume = 0.5;
  volume -= 0.01;
  audio.setVolume(tune, volume);
  audio.setMuted(true);
  EXPECT_EQ(audio.log(), (Log{"play snd_Puto_Loop repeats=999 volume=0.5 @0",
                              "setVolume snd_Puto_Loop volume=0.49 @0", "mute on @0"}));
}

// One music stream: a second track takes it over from the first, which then
// never completes; effects play on beside it.
TEST_F(RecorderAudioTest, NewMusicStopsTheMusicPlaying) {
  // Only these two are loaded as music; the play call is the same for music and effects. The
  // fixture's sounds remain effects.
  audio.setLength("snd_Airwaves", 2000);
  audio.setLength("snd_OnAir", 500);
  audio.loadMusic("snd_Airwaves");
  audio.loadMusic("snd_OnAir");
  audio.clearLog();
  std::vector<std::string> order;
  Playback first = audio.play("snd_Airwaves", 0, 0.5, [&] { order.push_back("first"); });
  audio.play("snd_Puto_Loop", 0, 1, [&] { order.push_back("effect"); });
  audio.setClock(100);
  // Stops the first track, and the log shows that stop ahead of the new play. The first handle is
  // stale from here on, as the volume change below confirms.
  Playback second = audio.play("snd_OnAir", 0, 0.5, [&] { order.push_back("second"); });
  audio.setVolume(first, 0);
  at(600);
  audio.play("snd_OnAir", 0, 0.5);  // the last one ended: nothing to stop
  // The loop ended at 1000 and the last track at 600 + 500 = 1100, so the loop comes first
  // although both lines say @3000.
  at(3000);
  EXPECT_NE(first, second);
  EXPECT_EQ(order, (std::vector<std::string>{"second", "effect"}));
  EXPECT_EQ(audio.log(), (Log{"play snd_Airwaves repeats=0 volume=0.5 @0",
                              "play snd_Puto_Loop repeats=0 volume=1 @0", "stop snd_Airwaves @100",
                              "play snd_OnAir repeats=0 volume=0.5 @100", "setVolume stale volume=0 @100",
                              "complete snd_OnAir @600", "play snd_OnAir repeats=0 volume=0.5 @600",
                              "complete snd_Puto_Loop @3000", "complete snd_OnAir @3000"}));
}

// The file holds 8000 * 750 / 1000 = 6000 samples, so its length is 750 ms and one repeat makes
// 1500. Had the 10 ms set by hand counted, the sound would be over by 20.
TEST(RecorderAudioFiles, LengthComesFromTheWavHeader) {
  // Declared before the audio object, so the folder is removed after that object is destroyed.
  test::TempDir dir;
  test::writeTone(dir.path() / "snd_Cheer1.wav", 750, 8000);
  RecorderAudio audio(dir.path());
  audio.setLength("snd_Cheer1", 10);  // the file wins
  audio.load("snd_Cheer1");
  bool completed = false;
  audio.play("snd_Cheer1", 1, 1, [&] { completed = true; });
  audio.setClock(1499);
  audio.pump();
  EXPECT_FALSE(completed);
  audio.setClock(1500);
  audio.pump();
  EXPECT_TRUE(completed);
  EXPECT_EQ(audio.log().front(), "load snd_Cheer1 length=750 @0");
}

// Covers a file that does not exist and one that is no wav; either way the load must throw with
// the full path in its message.
TEST(RecorderAudioFiles, MissingOrBrokenSoundNamesTheFile) {
  test::TempDir dir;
  {
    // The inner block closes the stream, so the text is on disk before the load reads it.
    std::ofstream junk(dir.path() / "snd_Junk.wav");
    junk << "not a wav";
  }
  RecorderAudio audio(dir.path());
  for (const char* name : {"snd_Missing", "snd_Junk"}) {
    try {
      audio.load(name);
      // Reached only if the load did not throw. The failure is not fatal, so the loop still tries
      // the other name.
      ADD_FAILURE() << name << " loaded";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find((dir.path() / (std::string(name) + ".wav")).string()),
                std::string::npos)
          << e.what();
    }
  }
  // Playing a sound that failed to load is a caller's error and throws another type than the load
  // does.
  EXPECT_THROW(audio.play("snd_Missing", 0, 1), std::invalid_argument);
}

}  // namespace
}  // namespace engine
