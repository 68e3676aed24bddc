/*
 * Turns named game events into playbacks. An operation first goes through op(), which traces its
 * name, and those that play something then call start() and keep the returned playback in a slot
 * for a later stop. startUp() loads the sounds and sets the music volume; destroy() empties the
 * slots and ends a running fade. The fade lowers scmst frame by frame and stops the tune when
 * nothing is left.
 */
#include "skyhop/utils/SoundManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"

namespace skyhop {

namespace {
// Taken off once a frame: from 0.5 the fade lasts about fifty frames.
constexpr double kFadeStep = 0.01;
constexpr int kGameTuneRepeats = 999;
}  // namespace

SoundManager::~SoundManager() = default;

engine::Audio& SoundManager::op(std::string_view name) {
  engine::Runtime& rt = engine::Runtime::current();
  // The trace gets the operation's name, not the sound's, so operations that share a sound can
  // still be told apart.
  rt.trace.event("sound", [&](engine::JsonObject& o) { o.str("name", name); });
  return *rt.audio;
}

SoundManager::SoundManager() {
  // Sounds start in play: the longest name and the fade's step fit already.
  name_.reserve(64);
  makeRoomForFrameListeners(1);
}

engine::Playback SoundManager::start(std::string_view sound, int repeats, double volume,
                                     std::function<void()> onComplete) {
  // Copied into the reserved string because the name arrives as a view; the longest,
  // "snd_Crash_Quenna_Hijg", has 21 characters and fits in the 64.
  name_ = sound;
  return engine::Runtime::current().audio->play(name_, repeats, volume, std::move(onComplete));
}

void SoundManager::startUp() {
  engine::Audio& audio = op("startUp");
  scmst = kMusicVolume;
  scMusic = scBounce = scFx1 = scFx2 = scFx3 = scPuto = engine::Playback{};
  for (std::string_view name : kAssets) {
    // A name's place in kMusic alone decides how it is loaded, so a new tune must be listed there
    // as well as in kAssets.
    if (std::find(kMusic.begin(), kMusic.end(), name) != kMusic.end())
      audio.loadMusic(std::string(name));
    else
      audio.load(std::string(name));
  }
  audio.setVolume(scMusic, scmst);
}

void SoundManager::destroy() {
  op("destroy");
  // Sounds still playing go on; only the hold on them goes.
  scMusic = scBounce = scFx1 = scFx2 = scFx3 = scPuto = engine::Playback{};
  scmst = 0;
  delayTimer1.reset();
  // A fade left running would carry over into the next game screen and turn
  // down (and stop) its game tune; it belongs to the flight that ended.
  stopFade();
  if (engine::Runtime::current().platform) engine::Runtime::current().platform->requestGarbageCollection();
}

// --- music ------------------------------------------------------------------

void SoundManager::playGameTune() {
  op("playGameTune");
  // A fade may have brought the volume down, so the game tune sets it back before it starts.
  scmst = kMusicVolume;
  scMusic = start("snd_Airwaves", kGameTuneRepeats, scmst);
}

void SoundManager::fadeOutGameTune() {
  op("fadeOutGameTune");
  // Registering the same fade twice keeps one.
  if (!fade_.connected()) fade_ = addFrameListener([this] { fadeStep(); });
}

void SoundManager::fadeStep() {
  // The tune is not stopped in the frame that uses up the volume but in the next one, which finds
  // nothing left to lower.
  if (scmst > 0) {
    scmst -= kFadeStep;
    engine::Runtime::current().audio->setVolume(scMusic, scmst);
  } else {
    // Goes through the public operation, so the end of a fade is traced as "stopTune" too.
    stopTune();
    stopFade();
  }
}

void SoundManager::stopFade() { fade_.disconnect(); }

void SoundManager::stopTune() { op("stopTune").stop(scMusic); }

void SoundManager::playMenuTune() {
  op("playMenuTune");
  scMusic = start("snd_OnAir", 0, scmst);
}

void SoundManager::playMenuTuneDelayed(int delayMs) {
  op("playMenuTuneDelayed");
  // The new timer takes the place of the one held before.
  delayTimer1 = std::make_unique<engine::Timer>(engine::Runtime::current().timers, delayMs, 1);
  delayTimer1->onTimer([this] { playMenuTune(); });
  delayTimer1->start();
}

// --- effects ----------------------------------------------------------------

void SoundManager::playBounce() {
  op("playBounce");
  scBounce = start("snd_Bounce");
}

void SoundManager::playPutoLoop() {
  // Each round comes back through here, so it is traced again and scPuto holds the round now
  // playing, the one a stop has to reach.
  op("playPutoLoop");
  // Started again at every completion; playPutoYell's stop ends the chain,
  // since a stopped playback never completes.
  scPuto = start("snd_Puto_Loop", 0, 1.0, [this] { playPutoLoop(); });
}

void SoundManager::playPutoYell() {
  engine::Audio& audio = op("playPutoYell");
  audio.stop(scPuto);
  // The yell goes into the first effects slot, so kill1() reaches it and stopPutoLoop() does not.
  scFx1 = start("snd_Puto_Yell");
}

void SoundManager::stopPutoLoop() { op("stopPutoLoop").stop(scPuto); }

void SoundManager::playLaunchGil() {
  op("playLaunchGil");
  scFx1 = start("snd_LaunchGil");
}

void SoundManager::playLaunchHit() {
  op("playLaunchHit");
  scFx2 = start("snd_LaunchHit");
}

void SoundManager::playAerialUp() {
  op("playAerialUp");
  scFx2 = start("snd_Aerial_up");
}

void SoundManager::playAerialDown() {
  op("playAerialDown");
  scFx2 = start("snd_Aerial_down");
}

void SoundManager::playPats() {
  op("playPats");
  scFx1 = start("snd_Pats");
}

// The same sound as playPats() in the second slot, so the two can be stopped separately.
void SoundManager::playPats_ch2() {
  op("playPats_ch2");
  scFx2 = start("snd_Pats");
}

void SoundManager::playSpecial() {
  op("playSpecial");
  scFx1 = start("snd_Special");
}

void SoundManager::playTeleport() {
  op("playTeleport");
  scFx3 = start("snd_Teleport");
}

void SoundManager::playCrashLirra() {
  op("playCrashLirra");
  scFx1 = start("snd_WhistleShort");
}

// Shares its cheer with the Halde and Vessa crashes; only the traced name differs.
void SoundManager::playCrashDova() {
  op("playCrashDova");
  scFx1 = start("snd_Cheer1");
}

void SoundManager::playCrashHalde() {
  op("playCrashHalde");
  scFx1 = start("snd_Cheer1");
}

void SoundManager::playCrashVessa() {
  op("playCrashVessa");
  scFx1 = start("snd_Cheer1");
}

void SoundManager::playBlockNormal() {
  op("playBlockNormal");
  scFx1 = start("snd_Crash_Quenna");
}

void SoundManager::playCrashQuenna() {
  op("playCrashQuenna");
  // Two sounds at once need two slots: with both in scFx1, the first could no longer be stopped.
  // kill1() ends this one and leaves the other playing.
  scFx1 = start("snd_Crash_Quenna");
  scFx2 = start("snd_Crash_Quenna_Hijg");
}

void SoundManager::playCrashGrondel() {
  op("playCrashGrondel");
  scFx1 = start("snd_Crash_Grondel");
  scFx2 = start("snd_Bounce");
}

// Starts the same pair as playCrashGrondel(), under a name of its own in the trace; the two Brugo
// operations are paired in the same way.
void SoundManager::playCrashGrondelBlock() {
  op("playCrashGrondelBlock");
  scFx1 = start("snd_Crash_Grondel");
  scFx2 = start("snd_Bounce");
}

void SoundManager::playCrashBrugo() {
  op("playCrashBrugo");
  scFx1 = start("snd_Crash_Brugo");
  scFx2 = start("snd_Bounce");
}

void SoundManager::playCrashBrugoBlock() {
  op("playCrashBrugoBlock");
  scFx1 = start("snd_Crash_Brugo");
  scFx2 = start("snd_Bounce");
}

void SoundManager::playOoh() {
  op("playOoh");
  scFx3 = start("snd_Ooh");
}

void SoundManager::playTjinees() {
  op("playTjinees");
  scFx2 = start("snd_Tjinees");
}

void SoundManager::playExplosion1() {
  op("playExplosion1");
  scFx1 = start("snd_Explosion1");
}

void SoundManager::playExplosion2() {
  op("playExplosion2");
  scFx1 = start("snd_Explosion2");
}

void SoundManager::playMetalclunk() {
  op("playMetalclunk");
  scFx1 = start("snd_Metalclunk");
}

void SoundManager::playTsjing1() {
  op("playTsjing1");
  scFx1 = start("snd_Tsjing1");
}

void SoundManager::playTsjing2() {
  op("playTsjing2");
  scFx1 = start("snd_Tsjing2");
}

void SoundManager::playSpecialPreCombo() {
  op("playSpecialPreCombo");
  scFx1 = start("snd_SpecialPreCombo");
}

// The five block sounds use the third slot, so they leave the holds on the first two alone. They
// share it with playOoh() and playTeleport(), and kill3() stops whichever started last.
void SoundManager::playQuennaBlock1() {
  op("playQuennaBlock1");
  scFx3 = start("snd_QuennaBlock1");
}

void SoundManager::playQuennaBlock2() {
  op("playQuennaBlock2");
  scFx3 = start("snd_QuennaBlock2");
}

void SoundManager::playQuennaBlock3() {
  op("playQuennaBlock3");
  scFx3 = start("snd_QuennaBlock3");
}

void SoundManager::playQuennaBlock4() {
  op("playQuennaBlock4");
  scFx3 = start("snd_QuennaBlock4");
}

void SoundManager::playQuennaBlock5() {
  op("playQuennaBlock5");
  scFx3 = start("snd_QuennaBlock5");
}

// After playSpecial() and then playLaunchGil(), kill1() stops the launch sound; the special's
// playback is no longer held and runs to its end.
void SoundManager::kill1() { op("kill1").stop(scFx1); }
void SoundManager::kill2() { op("kill2").stop(scFx2); }
void SoundManager::kill3() { op("kill3").stop(scFx3); }

}  // namespace skyhop
