#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/ChannelAudio.h"
#include "engine/audio/Limiter.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

// A loaded sound: an effect decoded whole, or music streamed from its file.
struct MixerSound {
  Mix_Chunk* chunk = nullptr;
  _Mix_Music* music = nullptr;
};

// The SDL_mixer backend. Opens the audio device, or the silent "dummy" driver
// when there is no sound device. Only one may exist at a time: the mixer's
// finished hooks are process-wide. Music plays on the mixer's one music
// stream; its table channel is left idle on the mixer meanwhile.
class MixerAudio : public ChannelAudio<MixerSound> {
 public:
  explicit MixerAudio(std::filesystem::path soundsDir);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  // The SDL audio driver in use, e.g. "pulseaudio" or "dummy".
  const std::string& driver() const { return driver_; }

  // Scales every playback's volume (0..1).
  void setMasterVolume(double volume);

  void load(const std::string& name) override;
  void loadMusic(const std::string& name) override;
  void stop(Playback playback) override;
  void setVolume(Playback playback, double volume) override;
  void setMuted(bool muted) override;
  bool muted() const override { return muted_; }
  void pump() override;

 private:
  static void channelFinished(int channel);                            // runs on the audio thread
  static void musicFinished();                                         // the audio thread too
  static void limitMix(void* self, unsigned char* stream, int bytes);  // the audio thread too
  void openDevice();
  void add(const std::string& name, bool music);
  int mixVolume(double volume) const;
  void applyVolume(int channel, double volume);
  void applyVolumes();
  void addChannels() override;
  void makeRoomForCompletions();
  bool startOn(int channel, const std::string& name, const MixerSound& sound, int repeats,
               double volume) override;

  std::filesystem::path dir_;
  std::string driver_;
  std::unique_ptr<Limiter> limiter_;  // on the final mix; used by the audio thread only
  double master_ = 1.0;
  bool muted_ = false;

  std::mutex finishedMutex_;
  std::vector<int> finished_;  // channels or kMusicEnded, filled on the audio thread
  std::vector<int> draining_;  // swapped with finished_ by pump()
  std::vector<Playback> due_;
};

}  // namespace engine
