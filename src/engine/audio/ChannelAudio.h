#pragma once

#include <functional>
#include <map>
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
template <class Sound>
class ChannelAudio : public Audio {
 public:
  Playback play(const std::string& name, int repeats, double volume,
                std::function<void()> onComplete = {}) final {
    const auto sound = sounds_.find(name);
    if (sound == sounds_.end()) throw std::invalid_argument("sound not loaded: " + name);
    int channel = channels_.findFree();
    if (channel < 0) {
      channel = channels_.size();
      addChannels();
    }
    if (!startOn(channel, sound->first, sound->second, repeats, volume)) return {};
    return channels_.start(channel, sound->first, volume, std::move(onComplete));
  }

 protected:
  // Every channel is busy: make at least one more.
  virtual void addChannels() = 0;
  // Starts the sound on the channel; false when the backend could not.
  virtual bool startOn(int channel, const std::string& name, const Sound& sound, int repeats,
                       double volume) = 0;

  std::map<std::string, Sound> sounds_;
  ChannelTable channels_;
};

}  // namespace engine
