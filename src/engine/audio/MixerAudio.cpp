#include "engine/audio/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/audio/AlsaMessages.h"

namespace engine {

namespace {

constexpr int initialChannels = 32;

#ifdef __EMSCRIPTEN__
// A page downloads its sounds: Ogg, a tenth of the size.
constexpr const char* kSoundFileEnding = ".ogg";
#else
constexpr const char* kSoundFileEnding = ".wav";
#endif

MixerAudio* instance = nullptr;
// What the music's end queues in place of a channel.
constexpr int kMusicEnded = -1;
constexpr int kMixRate = MIX_DEFAULT_FREQUENCY, kMixChannels = MIX_DEFAULT_CHANNELS;

bool tryOpen() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // Mixed in floats, which SDL adds up without clipping: the limiter on the
  // final mix then brings the sum under its ceiling. No changes allowed, so
  // the mix is always in exactly this form and SDL converts for the device.
  if (Mix_OpenAudioDevice(kMixRate, AUDIO_F32SYS, kMixChannels, 1024, nullptr, 0) == 0) return true;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

}  // namespace

MixerAudio::MixerAudio(std::filesystem::path soundsDir) : dir_(std::move(soundsDir)) {
  if (instance) throw std::logic_error("only one MixerAudio may exist at a time");
  openDevice();
  instance = this;
  channels_.grow(Mix_AllocateChannels(initialChannels));
  makeRoomForCompletions();
  Mix_ChannelFinished(&MixerAudio::channelFinished);
  Mix_HookMusicFinished(&MixerAudio::musicFinished);
  limiter_ = std::make_unique<Limiter>(kMixRate);
  Mix_SetPostMix(&MixerAudio::limitMix, this);
}

void MixerAudio::limitMix(void* self, unsigned char* stream, int bytes) {
  auto* audio = static_cast<MixerAudio*>(self);
  const int frames = bytes / static_cast<int>(sizeof(float)) / kMixChannels;
  audio->limiter_->process(reinterpret_cast<float*>(stream), frames, kMixChannels);
}

void MixerAudio::openDevice() {
  silenceAlsaMessages();
  if (!tryOpen()) {
    // No sound device (a server, a container): run silently rather than fail.
    const std::string reason = SDL_GetError();
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!tryOpen())
      throw std::runtime_error("cannot open audio, not even the dummy driver: " +
                               std::string(SDL_GetError()));
    SDL_Log("audio: no sound device (%s); running silently on the dummy driver", reason.c_str());
  }
  const char* name = SDL_GetCurrentAudioDriver();
  driver_ = name ? name : "unknown";
}

MixerAudio::~MixerAudio() {
  Mix_ChannelFinished(nullptr);
  Mix_HookMusicFinished(nullptr);
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  for (auto& [name, sound] : sounds_) {
    if (sound.chunk) Mix_FreeChunk(sound.chunk);
    if (sound.music) Mix_FreeMusic(sound.music);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  instance = nullptr;
}

void MixerAudio::channelFinished(int channel) {
  MixerAudio* self = instance;
  if (!self) return;
  std::lock_guard lock(self->finishedMutex_);
  self->finished_.push_back(channel);
}

void MixerAudio::musicFinished() {
  MixerAudio* self = instance;
  if (!self) return;
  std::lock_guard lock(self->finishedMutex_);
  self->finished_.push_back(kMusicEnded);
}

void MixerAudio::load(const std::string& name) { add(name, false); }

void MixerAudio::loadMusic(const std::string& name) { add(name, true); }

void MixerAudio::add(const std::string& name, bool music) {
  // Loading again keeps the first copy: freeing it would halt its playbacks.
  if (sounds_.contains(name)) return;
  const std::string file = (dir_ / (name + kSoundFileEnding)).string();
  // Music only opens its file and reads the header: it is decoded as it plays.
  const MixerSound sound{.chunk = music ? nullptr : Mix_LoadWAV(file.c_str()),
                         .music = music ? Mix_LoadMUS(file.c_str()) : nullptr};
  if (!sound.chunk && !sound.music)
    throw std::runtime_error("cannot load sound " + file + ": " + Mix_GetError());
  sounds_.emplace(name, sound);
  if (music) markMusic(name);
}

int MixerAudio::mixVolume(double volume) const {
  if (muted_) return 0;
  // The mixer reads a negative volume as a query and would keep the old one.
  return static_cast<int>(std::lround(std::clamp(volume * master_, 0.0, 1.0) * MIX_MAX_VOLUME));
}

void MixerAudio::applyVolume(int channel, double volume) {
  if (isMusic(channels_.current(channel)))
    Mix_VolumeMusic(mixVolume(volume));
  else
    Mix_Volume(channel, mixVolume(volume));
}

void MixerAudio::applyVolumes() {
  for (int i = 0; i < channels_.size(); ++i)
    if (channels_.at(i).busy) applyVolume(i, channels_.at(i).volume);
}

void MixerAudio::addChannels() {
  channels_.grow(Mix_AllocateChannels(std::max(channels_.size() * 2, initialChannels)));
  makeRoomForCompletions();
}

void MixerAudio::makeRoomForCompletions() {
  // The audio thread must not allocate, nor a frame: room for one report
  // of every channel and of the music.
  const auto n = static_cast<size_t>(channels_.size()) + 1;
  std::lock_guard lock(finishedMutex_);
  finished_.reserve(n);
  draining_.reserve(n);
  due_.reserve(n);
}

bool MixerAudio::startOn(int channel, const std::string& name, const MixerSound& sound, int repeats,
                         double volume) {
  int started = 0;
  if (sound.music) {
    Mix_VolumeMusic(mixVolume(volume));
    // The music counts plays, a channel repeats: -1 is forever for both.
    started = Mix_PlayMusic(sound.music, repeats < 0 ? -1 : repeats + 1);
  } else {
    Mix_Volume(channel, mixVolume(volume));
    started = Mix_PlayChannel(channel, sound.chunk, repeats);
  }
  if (started < 0) {
    SDL_Log("audio: cannot play %s: %s", name.c_str(), Mix_GetError());
    return false;
  }
  return true;
}

void MixerAudio::stop(Playback playback) {
  if (!channels_.find(playback)) return;
  // Halting reports the channel (or the music) finished at once, unless it
  // had just ended by itself; either way exactly one report of it is queued,
  // and it is dropped.
  const bool music = isMusic(playback);
  if (music)
    Mix_HaltMusic();
  else
    Mix_HaltChannel(playback.channel);
  {
    std::lock_guard lock(finishedMutex_);
    std::erase(finished_, music ? kMusicEnded : playback.channel);
  }
  channels_.release(playback.channel);
}

void MixerAudio::setVolume(Playback playback, double volume) {
  ChannelTable::Channel* channel = channels_.find(playback);
  if (!channel) return;
  channel->volume = volume;
  applyVolume(playback.channel, volume);
}

void MixerAudio::setMuted(bool muted) {
  muted_ = muted;
  applyVolumes();
}

void MixerAudio::setMasterVolume(double volume) {
  master_ = volume;
  applyVolumes();
}

void MixerAudio::pump() {
  {
    std::lock_guard lock(finishedMutex_);
    std::swap(finished_, draining_);
  }
  // Take every handle before running any handler: a handler may stop one of
  // these playbacks and reuse its channel.
  due_.clear();
  for (int channel : draining_)
    due_.push_back(channel == kMusicEnded ? musicPlayback() : channels_.current(channel));
  draining_.clear();
  for (const Playback& playback : due_) channels_.complete(playback);
}

}  // namespace engine
