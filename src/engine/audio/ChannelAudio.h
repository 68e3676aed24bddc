#pragma once

#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/audio/Audio.h"
#include "engine/audio/ChannelTable.h"

namespace engine {

// What the backends share: the loaded sounds by name, the channels that play
// them, and how a playback starts: the sound looked up, the lowest free
// channel taken (one whose completion is still queued is not free), more
// channels made when every one is busy, and the backend asked to start the
// sound there. `Sound` is what a backend keeps of a loaded sound.
//
// Music holds a channel of the table like any playback, so its handle, its
// volume and its completion work the same way; the backend decides where its
// samples come from. Only one music playback holds a channel at a time.
template <class Sound>
class ChannelAudio : public Audio {
 public:
  Playback play(const std::string& name, int repeats, double volume,
                std::function<void()> onComplete = {}) final {
    const auto sound = sounds_.find(name);
    if (sound == sounds_.end()) throw std::invalid_argument("sound not loaded: " + name);
    const bool music = music_.contains(name);
    // One music stream: the new track takes it over.
    if (music && playingMusic()) stop(musicPlayback_);
    int channel = channels_.findFree();
    if (channel < 0) {
      channel = channels_.size();
      addChannels();
    }
    if (!startOn(channel, sound->first, sound->second, repeats, volume)) return {};
    const Playback playback = channels_.start(channel, sound->first, volume, std::move(onComplete));
    if (music) musicPlayback_ = playback;
    return playback;
  }

 protected:
  // Every channel is busy: make at least one more.
  virtual void addChannels() = 0;
  // Starts the sound on the channel; false when the backend could not.
  virtual bool startOn(int channel, const std::string& name, const Sound& sound, int repeats,
                       double volume) = 0;

  // Marks a loaded sound as music.
  void markMusic(const std::string& name) { music_.insert(name); }
  bool isMusic(Playback playback) const { return playback == musicPlayback_ && playback.channel >= 0; }
  // Whether the music playback still holds its channel.
  bool playingMusic() { return channels_.find(musicPlayback_) != nullptr; }
  Playback musicPlayback() const { return musicPlayback_; }

  std::map<std::string, Sound> sounds_;
  ChannelTable channels_;

 private:
  std::set<std::string> music_;
  Playback musicPlayback_;
};

}  // namespace engine
