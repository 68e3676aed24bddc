/*
 * Drives the sound manager through a booted game and checks what reaches the audio device by
 * matching line prefixes in a log of plays, stops, volume changes and completions. Time passes
 * only as frames are stepped, about 33.3 ms each, so the frame counts stand for loop lengths,
 * fades and delays. The tests share one fixture, which boots the game and empties the log first.
 * Some also fly and end a game, since a flight's end and a reset drive the music without a direct
 * call to the manager.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include "GameHarness.h"
#include "TraceReader.h"
#include "skyhop/Skyhop.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/Startling.h"
#include "skyhop/utils/SoundManager.h"

namespace skyhop::test {
namespace {

// The harness takes the running test's name, so tests do not share one. The sound manager pointer
// is borrowed from the start-up screen, and is valid only once SetUp has booted the game.
struct Sounds : ::testing::Test {
  Harness h{::testing::UnitTest::GetInstance()->current_test_info()->name()};
  SoundManager* sm = nullptr;

  void SetUp() override {
    h.boot();
    sm = h.app->startling().soundManager.get();
    // Empties the log of whatever the boot played, so the counts in a test start at zero.
    h.audio.clearLog();
  }
  size_t count(std::string_view prefix) const { return h.soundLog(prefix).size(); }
  // Parses the whole trace again on each call and returns the names from the start of the run.
  // Unlike the audio log it is not cleared, so a caller wanting recent names must remember the
  // earlier size.
  std::vector<std::string> soundEvents() const {
    std::vector<std::string> names;
    for (const auto& line : h.traceLines()) {
      const JsonValue frame = parseJson(line);
      for (const auto& e : frame["events"].array)
        if (e["type"].string == "sound") names.push_back(e["name"].string);
    }
    return names;
  }
};

TEST_F(Sounds, ASlotReachesOnlyItsLatestPlayback) {
  sm->playTeleport();
  h.frames(3);
  sm->playTeleport();
  h.frames(3);
  // Two playbacks overlap here, but the slot holds only the second. The kill therefore logs one
  // stop, and the first sound runs on to the single completion checked below.
  sm->kill3();
  EXPECT_EQ(count("stop snd_Teleport"), 1u);
  h.frames(40);  // past the end of both
  const auto completed = h.soundLog("complete snd_Teleport");
  ASSERT_EQ(completed.size(), 1u);  // the first one played to its end
  EXPECT_EQ(count("play snd_Teleport"), 2u);
  // Stopping an empty or finished slot reaches nothing.
  sm->kill3();
  sm->kill1();
  EXPECT_EQ(count("stop snd_Teleport"), 1u);
}

TEST_F(Sounds, LaunchLoopRestartsUntilTheYell) {
  sm->playPutoLoop();
  h.frames(100);  // 1000 ms a loop: restarted three times
  // 100 frames are about 3333 ms, so loops end near 1000, 2000 and 3000 ms: the first play plus
  // three restarts makes four.
  EXPECT_EQ(count("play snd_Puto_Loop"), 4u);
  sm->playPutoYell();
  EXPECT_EQ(count("stop snd_Puto_Loop"), 1u);
  EXPECT_EQ(count("play snd_Puto_Yell"), 1u);
  h.frames(100);
  // The yell must cancel the restart as well as the playing loop. Another 100 frames add no play,
  // and completions stay at three because the fourth loop was cut short.
  EXPECT_EQ(count("play snd_Puto_Loop"), 4u);
  EXPECT_EQ(count("complete snd_Puto_Loop"), 3u);
}

TEST_F(Sounds, StandstillFadesTheMusicAndStopsItOnThe51stFrame) {
  GameManager& gm = h.launch(100, 45);
  sm->playGameTune();
  EXPECT_EQ(count("play snd_Airwaves repeats=999 volume=0.5"), 1u);
  h.frames(5);
  // A flier near the ground with no speed ends the flight on the next frame. The test never asks
  // for a fade; ending the flight starts it.
  gm.setPY(0.05);
  gm.setVX(0);
  gm.setVY(0);
  h.frame();
  ASSERT_FALSE(gm.ticking());
  h.frames(50);
  const auto lowered = h.soundLog("setVolume snd_Airwaves");
  // One volume change per frame, the first taking 0.5 down to 0.49. The stop waits for the frame
  // after the fiftieth change.
  ASSERT_EQ(lowered.size(), 50u);
  EXPECT_TRUE(lowered.front().starts_with("setVolume snd_Airwaves volume=0.49 "));
  EXPECT_EQ(count("stop snd_Airwaves"), 0u);
  h.frame();
  EXPECT_EQ(count("stop snd_Airwaves"), 1u);
  EXPECT_FALSE(sm->fading());
  h.frames(5);
  // The count stays at 50, so the fade has let go of the tune and does not go on lowering it.
  EXPECT_EQ(count("setVolume snd_Airwaves"), 50u);

  // The next tune starts at half volume again.
  sm->playGameTune();
  EXPECT_EQ(count("play snd_Airwaves repeats=999 volume=0.5"), 2u);
}

TEST_F(Sounds, ResetStopsTheMusicAtOnce) {
  GameManager& gm = h.launch(100, 45);
  sm->playGameTune();
  h.frames(5);
  gm.reset();
  // Checked before any frame is stepped, so the stop has to happen within reset itself. The 60
  // frames after it would reveal a fade, which takes 51.
  EXPECT_EQ(count("stop snd_Airwaves"), 1u);
  h.frames(60);
  EXPECT_EQ(count("setVolume snd_Airwaves"), 0u);
}

TEST_F(Sounds, AFadeEndsWithItsGameScreen) {
  GameManager& gm = h.launch(100, 45);
  sm->playGameTune();
  gm.setPY(0.05);
  gm.setVX(0);
  gm.setVY(0);
  h.frames(31);  // ended, and the results are up while the music fades
  // Only about 30 of the fade's frames have gone by, so it is still under way when the player
  // taps.
  ASSERT_TRUE(sm->fading());
  h.tapReset();  // play: a new game screen
  EXPECT_FALSE(sm->fading());
  h.audio.clearLog();
  sm->playGameTune();
  // Longer than a whole fade. One left over from the old screen would lower or stop the new tune
  // within these frames.
  h.frames(60);
  EXPECT_EQ(count("setVolume snd_Airwaves"), 0u);
  EXPECT_EQ(count("stop snd_Airwaves"), 0u);
}

TEST_F(Sounds, EachOperationPlaysItsSoundsInItsSlot) {
  struct Case {
    std::function<void(SoundManager&)> play;
    const char* name;
    std::array<const char*, 2> sounds;  // the second may be null
    int slot;                           // the effects slot a kill reaches: 1 to 3, 0 for none
  };
  // One row per operation: the call, the name it leaves in the trace, the sounds in the order they
  // start, and the slot to kill. Several operations share a sound but not a slot, such as playPats
  // in 1 and playPats_ch2 in 2.
  const std::vector<Case> cases = {
      {&SoundManager::playBounce, "playBounce", {"snd_Bounce", nullptr}, 0},
      {&SoundManager::playLaunchGil, "playLaunchGil", {"snd_LaunchGil", nullptr}, 1},
      {&SoundManager::playLaunchHit, "playLaunchHit", {"snd_LaunchHit", nullptr}, 2},
      {&SoundManager::playAerialUp, "playAerialUp", {"snd_Aerial_up", nullptr}, 2},
      {&SoundManager::playAerialDown, "playAerialDown", {"snd_Aerial_down", nullptr}, 2},
      {&SoundManager::playPats, "playPats", {"snd_Pats", nullptr}, 1},
      {&SoundManager::playPats_ch2, "playPats_ch2", {"snd_Pats", nullptr}, 2},
      {&SoundManager::playSpecial, "playSpecial", {"snd_Special", nullptr}, 1},
      {&SoundManager::playTeleport, "playTeleport", {"snd_Teleport", nullptr}, 3},
      {&SoundManager::playCrashLirra, "playCrashLirra", {"snd_WhistleShort", nullptr}, 1},
      {&SoundManager::playCrashDova, "playCrashDova", {"snd_Cheer1", nullptr}, 1},
      {&SoundManager::playCrashHalde, "playCrashHalde", {"snd_Cheer1", nullptr}, 1},
      {&SoundManager::playCrashVessa, "playCrashVessa", {"snd_Cheer1", nullptr}, 1},
      {&SoundManager::playBlockNormal, "playBlockNormal", {"snd_Crash_Quenna", nullptr}, 1},
      {&SoundManager::playCrashQuenna, "playCrashQuenna", {"snd_Crash_Quenna", "snd_Crash_Quenna_Hijg"}, 2},
      {&SoundManager::playCrashGrondel, "playCrashGrondel", {"snd_Crash_Grondel", "snd_Bounce"}, 2},
      {&SoundManager::playCrashGrondelBlock, "playCrashGrondelBlock", {"snd_Crash_Grondel", "snd_Bounce"}, 2},
      {&SoundManager::playCrashBrugo, "playCrashBrugo", {"snd_Crash_Brugo", "snd_Bounce"}, 2},
      {&SoundManager::playCrashBrugoBlock, "playCrashBrugoBlock", {"snd_Crash_Brugo", "snd_Bounce"}, 2},
      {&SoundManager::playOoh, "playOoh", {"snd_Ooh", nullptr}, 3},
      {&SoundManager::playTjinees, "playTjinees", {"snd_Tjinees", nullptr}, 2},
      {&SoundManager::playExplosion1, "playExplosion1", {"snd_Explosion1", nullptr}, 1},
      {&SoundManager::playExplosion2, "playExplosion2", {"snd_Explosion2", nullptr}, 1},
      {&SoundManager::playMetalclunk, "playMetalclunk", {"snd_Metalclunk", nullptr}, 1},
      {&SoundManager::playTsjing1, "playTsjing1", {"snd_Tsjing1", nullptr}, 1},
      {&SoundManager::playTsjing2, "playTsjing2", {"snd_Tsjing2", nullptr}, 1},
      {&SoundManager::playSpecialPreCombo, "playSpecialPreCombo", {"snd_SpecialPreCombo", nullptr}, 1},
      {&SoundManager::playQuennaBlock1, "playQuennaBlock1", {"snd_QuennaBlock1", nullptr}, 3},
      {&SoundManager::playQuennaBlock5, "playQuennaBlock5", {"snd_QuennaBlock5", nullptr}, 3},
      {&SoundManager::playMenuTune, "playMenuTune", {"snd_OnAir", nullptr}, 0},
  };
  // Indexed by slot number. Entry 0 is empty and must not be called, which the check for slot 0 in
  // the loop ensures.
  const std::array<std::function<void(SoundManager&)>, 4> kills = {
      nullptr, &SoundManager::kill1, &SoundManager::kill2, &SoundManager::kill3};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.audio.clearLog();
    c.play(*sm);
    std::vector<std::string> played;
    // Cuts the sound's name out of the log line: it skips the five characters of "play " and reads
    // to the next space. In "play snd_Bounce repeats=0" that space is at 15, giving the 10
    // characters of snd_Bounce.
    for (const auto& line : h.soundLog("play ")) played.push_back(line.substr(5, line.find(' ', 5) - 5));
    std::vector<std::string> expected{c.sounds[0]};
    if (c.sounds[1]) expected.emplace_back(c.sounds[1]);
    EXPECT_EQ(played, expected);
    const bool effect = std::string_view(c.sounds[0]) != "snd_OnAir";
    // The space after the volume ends the number, so 0.4 cannot match a longer value such as 0.45.
    // The menu tune is the one row played at 0.5.
    EXPECT_EQ(count("play " + std::string(c.sounds[0]) + " repeats=0 volume=" + (effect ? "0.4 " : "0.5 ")),
              1u);
    if (c.slot != 0) {
      kills[static_cast<size_t>(c.slot)](*sm);
      // A slot shared by two sounds holds the last one started.
      EXPECT_EQ(count("stop " + expected.back()), 1u);
    }
    // The trace line of the coming frame names every operation called.
    const size_t before = soundEvents().size();
    // Calls are written to the trace with the next frame, so one must be stepped before they can
    // be read.
    h.frame();
    const std::vector<std::string> all = soundEvents();
    const std::vector<std::string> named(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    std::vector<std::string> called{c.name};
    // The kill is traced as an operation too, after the play. Sounds started together still give
    // only one name.
    if (c.slot) called.push_back("kill" + std::to_string(c.slot));
    EXPECT_EQ(named, called);
    h.frames(40);
  }
}

TEST_F(Sounds, MenuTuneDelayedStartsAfterItsDelay) {
  sm->playMenuTuneDelayed(500);
  // 14 frames are about 467 ms, just short of the delay; two more make about 533 ms and pass it.
  h.frames(14);
  EXPECT_EQ(count("play snd_OnAir"), 0u);
  h.frames(2);
  EXPECT_EQ(count("play snd_OnAir repeats=0 volume=0.5"), 1u);
}

}  // namespace
}  // namespace skyhop::test
