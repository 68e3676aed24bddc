#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestWav.h"
#include "engine/audio/MixerAudio.h"

namespace engine {
namespace {

// The real backend on the silent driver, so the tests need no sound device.
class MixerAudioTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SDL_setenv("SDL_AUDIODRIVER", "dummy", 1); }

  MixerAudioTest() {
    test::writeTone(dir.path() / "snd_Short.wav", 80);
    test::writeTone(dir.path() / "snd_Long.wav", 3000);
    audio.load("snd_Short");
    audio.load("snd_Long");
    test::writeTone(dir.path() / "snd_Tune.wav", 80);
    test::writeTone(dir.path() / "snd_LongTune.wav", 3000);
    audio.loadMusic("snd_Tune");
    audio.loadMusic("snd_LongTune");
  }

  // Pumps until `done` holds, for at most a few seconds.
  bool pumpUntil(const std::function<bool()>& done) {
    const Uint64 deadline = SDL_GetTicks64() + 4000;
    while (!done()) {
      if (SDL_GetTicks64() > deadline) return false;
      SDL_Delay(5);
      audio.pump();
    }
    return true;
  }

  test::TempDir dir;
  MixerAudio audio{dir.path()};
};

TEST_F(MixerAudioTest, RunsOnTheDummyDriver) { EXPECT_EQ(audio.driver(), "dummy"); }

TEST_F(MixerAudioTest, PlaybackCompletesInPumpOnly) {
  bool completed = false;
  audio.play("snd_Short", 0, 1, [&] { completed = true; });
  SDL_Delay(300);
  EXPECT_FALSE(completed);  // the audio thread only queues it
  ASSERT_TRUE(pumpUntil([&] { return completed; }));
}

TEST_F(MixerAudioTest, StoppedPlaybackDoesNotComplete) {
  bool longCompleted = false;
  bool shortCompleted = false;
  Playback tune = audio.play("snd_Long", 0, 1, [&] { longCompleted = true; });
  audio.play("snd_Short", 2, 1, [&] { shortCompleted = true; });
  audio.stop(tune);
  EXPECT_EQ(Mix_Playing(tune.channel), 0);
  ASSERT_TRUE(pumpUntil([&] { return shortCompleted; }));
  SDL_Delay(100);
  audio.pump();
  EXPECT_FALSE(longCompleted);
}

// The halt's report of the stopped sound must not pass for the end of the
// next sound on that channel.
TEST_F(MixerAudioTest, StoppedChannelReusedAtOnceDoesNotCompleteEarly) {
  Playback tune = audio.play("snd_Long", 0, 1);
  audio.stop(tune);
  bool completed = false;
  Playback fresh = audio.play("snd_Short", 3, 1, [&] { completed = true; });
  ASSERT_EQ(fresh.channel, tune.channel);
  audio.pump();
  EXPECT_FALSE(completed);
  EXPECT_EQ(Mix_Playing(fresh.channel), 1);
  ASSERT_TRUE(pumpUntil([&] { return completed; }));
}

TEST_F(MixerAudioTest, RepeatsEndLater) {
  std::vector<int> order;
  audio.play("snd_Short", 3, 1, [&] { order.push_back(3); });
  audio.play("snd_Short", 0, 1, [&] { order.push_back(0); });
  ASSERT_TRUE(pumpUntil([&] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<int>{0, 3}));
}

TEST_F(MixerAudioTest, StaleHandleDoesNotReachTheSoundNowOnItsChannel) {
  bool done = false;
  Playback old = audio.play("snd_Short", 0, 1, [&] { done = true; });
  ASSERT_TRUE(pumpUntil([&] { return done; }));

  done = false;
  Playback fresh = audio.play("snd_Short", 1, 0.5, [&] { done = true; });
  ASSERT_EQ(fresh.channel, old.channel);  // the case that matters: the channel was reused
  audio.stop(old);
  audio.setVolume(old, 0);
  EXPECT_EQ(Mix_Playing(fresh.channel), 1);
  EXPECT_EQ(Mix_Volume(fresh.channel, -1), MIX_MAX_VOLUME / 2);
  ASSERT_TRUE(pumpUntil([&] { return done; }));
}

TEST_F(MixerAudioTest, VolumeMuteAndMasterReachTheChannel) {
  Playback tune = audio.play("snd_Long", 0, 1);
  audio.setVolume(tune, 0.5);
  EXPECT_EQ(Mix_Volume(tune.channel, -1), 64);
  audio.setVolume(tune, -3e-16);  // where a fade by 0.01 steps from 0.5 ends
  EXPECT_EQ(Mix_Volume(tune.channel, -1), 0);
  audio.setVolume(tune, 1);
  audio.setMasterVolume(0.25);
  EXPECT_EQ(Mix_Volume(tune.channel, -1), 32);
  audio.setMuted(true);
  EXPECT_EQ(Mix_Volume(tune.channel, -1), 0);
  audio.setMuted(false);
  EXPECT_EQ(Mix_Volume(tune.channel, -1), 32);
}

// Music is counted in plays, a channel in repeats: the same repeats give the
// same length either way. An effect of 200 ms ends between a tune of 80 ms
// played once and played four times.
TEST_F(MixerAudioTest, MusicRepeatsAsAnEffectDoes) {
  for (int repeats : {0, 3}) {
    SCOPED_TRACE(repeats);
    test::writeTone(dir.path() / ("snd_Mid" + std::to_string(repeats) + ".wav"), 200);
    audio.load("snd_Mid" + std::to_string(repeats));
    std::vector<std::string> order;
    audio.play("snd_Tune", repeats, 1, [&] { order.push_back("music"); });
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    audio.play("snd_Mid" + std::to_string(repeats), 0, 1, [&] { order.push_back("effect"); });
    ASSERT_TRUE(pumpUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, repeats == 0 ? (std::vector<std::string>{"music", "effect"})
                                  : (std::vector<std::string>{"effect", "music"}));
  }
}

// A stopped track never completes, nor does one the next track took over
// from; the halt's report reaches neither the next track nor an effect.
TEST_F(MixerAudioTest, StoppedOrReplacedMusicNeverCompletes) {
  bool firstDone = false, secondDone = false, thirdDone = false;
  Playback first = audio.play("snd_LongTune", 0, 1, [&] { firstDone = true; });
  audio.stop(first);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  Playback second = audio.play("snd_LongTune", 0, 1, [&] { secondDone = true; });
  Playback third = audio.play("snd_Tune", 2, 1, [&] { thirdDone = true; });
  EXPECT_NE(second, third);
  audio.pump();
  EXPECT_FALSE(thirdDone);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  bool effectDone = false;
  audio.play("snd_Short", 0, 1, [&] { effectDone = true; });
  ASSERT_TRUE(pumpUntil([&] { return thirdDone && effectDone; }));
  audio.stop(second);  // stale: stops nothing
  SDL_Delay(100);
  audio.pump();
  EXPECT_FALSE(firstDone);
  EXPECT_FALSE(secondDone);
}

TEST_F(MixerAudioTest, MusicVolumeMuteAndMasterReachTheStream) {
  Playback tune = audio.play("snd_LongTune", 0, 0.5);
  Playback effect = audio.play("snd_Long", 0, 1);
  EXPECT_EQ(Mix_VolumeMusic(-1), 64);
  audio.setVolume(tune, -3e-16);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  audio.setVolume(tune, 1);
  audio.setMasterVolume(0.25);
  EXPECT_EQ(Mix_VolumeMusic(-1), 32);
  audio.setMuted(true);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  audio.setMuted(false);
  EXPECT_EQ(Mix_VolumeMusic(-1), 32);
  audio.setVolume(effect, 0);  // the effect's channel only
  EXPECT_EQ(Mix_VolumeMusic(-1), 32);
  audio.stop(effect);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
}

TEST_F(MixerAudioTest, GrowsChannelsWhenAllAreBusy) {
  std::vector<Playback> playbacks;
  for (int i = 0; i < 40; ++i) playbacks.push_back(audio.play("snd_Long", 0, 1));
  for (const Playback& p : playbacks) EXPECT_EQ(Mix_Playing(p.channel), 1) << p.channel;
  EXPECT_GE(Mix_AllocateChannels(-1), 40);
}

TEST_F(MixerAudioTest, MissingSoundNamesTheFile) {
  for (bool music : {false, true}) {
    try {
      music ? audio.loadMusic("snd_Missing") : audio.load("snd_Missing");
      ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("snd_Missing.wav"), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(audio.play("snd_Missing", 0, 1), std::invalid_argument);
}

// The final mix as the device gets it, on SDL's disk driver: eight copies of
// a tone at once add up to about twice full scale, and the limiter keeps the
// output under -1 dBFS, music among them or not.
class MixerAudioMix : public ::testing::TestWithParam<bool> {};

TEST_P(MixerAudioMix, SummedSoundsStayUnderTheCeiling) {
  const bool withMusic = GetParam();
  test::TempDir dir;
  const std::filesystem::path out = dir.path() / "mix.raw";
  test::writeTone(dir.path() / "snd_Tone.wav", 400);
  test::writeTone(dir.path() / "snd_Tune.wav", 400);
  SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
  SDL_setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  {
    MixerAudio audio{dir.path()};
    ASSERT_EQ(audio.driver(), "disk");
    audio.load("snd_Tone");
    audio.loadMusic("snd_Tune");
    for (int i = 0; i < 8; ++i) audio.play(withMusic && i == 0 ? "snd_Tune" : "snd_Tone", 0, 1);
    SDL_Delay(600);
  }
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::ifstream in(out, std::ios::binary);
  std::vector<float> samples;
  for (float f; in.read(reinterpret_cast<char*>(&f), sizeof f);) samples.push_back(f);
  ASSERT_FALSE(samples.empty());
  float peak = 0;
  for (float f : samples) peak = std::max(peak, std::abs(f));
  EXPECT_GT(peak, 0.5f) << "the tones were heard";
  EXPECT_LE(peak, std::pow(10.0f, -1.0f / 20)) << "peak " << 20 * std::log10(peak) << " dBFS";
}

INSTANTIATE_TEST_SUITE_P(MusicOrNot, MixerAudioMix, ::testing::Bool());

}  // namespace
}  // namespace engine
