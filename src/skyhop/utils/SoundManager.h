#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/Audio.h"
#include "engine/core/Node.h"
#include "engine/core/Timer.h"

namespace skyhop {

// Plays the music and every sound effect through named operations. Each
// playback is kept in a slot; a slot only decides which playback a later stop
// reaches (the latest one), it never stops the one it replaces. A child of the
// current game manager, so the music fade gets its frames.
class SoundManager : public engine::Node {
 public:
  // Every packaged sound, loaded again by each startUp.
  // clang-format off
  static constexpr std::array<std::string_view, 31> kAssets = {
      "snd_Airwaves",      "snd_OnAir",           "snd_Bounce",          "snd_Puto_Loop",
      "snd_Puto_Yell",     "snd_LaunchGil",       "snd_LaunchHit",       "snd_Aerial_up",
      "snd_Aerial_down",   "snd_Pats",            "snd_Special",         "snd_Teleport",
      "snd_WhistleShort",  "snd_Cheer1",          "snd_Crash_Quenna",    "snd_Crash_Quenna_Hijg",
      "snd_Crash_Grondel", "snd_Crash_Brugo",     "snd_Ooh",             "snd_Tjinees",
      "snd_Explosion1",    "snd_Explosion2",      "snd_Metalclunk",      "snd_Tsjing1",
      "snd_Tsjing2",       "snd_SpecialPreCombo", "snd_QuennaBlock1",    "snd_QuennaBlock2",
      "snd_QuennaBlock3",  "snd_QuennaBlock4",    "snd_QuennaBlock5"};
  // clang-format on
  // The assets played as music: streamed, one at a time.
  static constexpr std::array<std::string_view, 2> kMusic = {"snd_Airwaves", "snd_OnAir"};

  static constexpr double kMusicVolume = 0.5;
  // Effects sit about 4 dB above the music rather than 12, so the music is
  // still heard under them; the mix's limiter catches the rest.
  static constexpr double kEffectsVolume = 0.4;

  SoundManager();
  ~SoundManager() override;

  void startUp();
  void destroy();

  // Music.
  void playGameTune();
  void fadeOutGameTune();
  void stopTune();
  void playMenuTune();
  void playMenuTuneDelayed(int delayMs);

  // Effects.
  void playBounce();
  void playPutoLoop();
  void playPutoYell();
  // Ends the launch loop without the yell: a gauge that goes without launching.
  void stopPutoLoop();
  void playLaunchGil();
  void playLaunchHit();
  void playAerialUp();
  void playAerialDown();
  void playPats();
  void playPats_ch2();
  void playSpecial();
  void playTeleport();
  void playCrashLirra();
  void playCrashDova();
  void playCrashHalde();
  void playCrashVessa();
  void playBlockNormal();
  void playCrashQuenna();
  void playCrashGrondel();
  void playCrashGrondelBlock();
  void playCrashBrugo();
  void playCrashBrugoBlock();
  void playOoh();
  void playTjinees();
  void playExplosion1();
  void playExplosion2();
  void playMetalclunk();
  void playTsjing1();
  void playTsjing2();
  void playSpecialPreCombo();
  void playQuennaBlock1();
  void playQuennaBlock2();
  void playQuennaBlock3();
  void playQuennaBlock4();
  void playQuennaBlock5();

  // kill1 to kill3: stop the latest sound of the first, second or third
  // effects channel.
  void kill1();
  void kill2();
  void kill3();

  // The music volume now applied (0 before startUp and after destroy).
  double musicVolume() const { return scmst; }
  bool fading() const { return fade_.connected(); }

 private:
  // Records the operation in the trace and gives the audio backend.
  engine::Audio& op(std::string_view name);
  engine::Playback start(std::string_view sound, int repeats = 0, double volume = kEffectsVolume,
                         std::function<void()> onComplete = {});
  void fadeStep();
  void stopFade();

  engine::Playback scMusic, scBounce, scFx1, scFx2, scFx3, scPuto;
  double scmst = 0;  // the music volume
  engine::Connection fade_;
  std::unique_ptr<engine::Timer> delayTimer1;
  // The name of the sound being started, kept to reuse its room.
  std::string name_;
};

}  // namespace skyhop
