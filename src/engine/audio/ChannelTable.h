#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

namespace engine {

// The channels of a backend and which playback holds each. A channel stays
// busy until its playback was stopped or its completion delivered, so a
// completion can always be matched to the playback it belongs to.
class ChannelTable {
 public:
  struct Channel {
    std::uint32_t generation = 0;
    bool busy = false;
    double volume = 1.0;
    const std::string* sound = nullptr;
    std::function<void()> onComplete;
  };

  explicit ChannelTable(int size = 0);

  int size() const { return static_cast<int>(channels_.size()); }
  void grow(int size);

  // The lowest free channel, or -1 when all are busy.
  int findFree() const;

  Playback start(int channel, const std::string& sound, double volume, std::function<void()> onComplete);

  // The channel the playback still holds, or null for an empty or stale handle.
  Channel* find(Playback playback);
  const Channel& at(int channel) const { return channels_[channel]; }

  // The handle of the playback holding a busy channel.
  Playback current(int channel) const { return {channel, channels_[channel].generation}; }

  void release(int channel);

  // Frees the playback's channel and runs its completion handler; does nothing
  // if the playback was stopped meanwhile.
  void complete(Playback playback);

 private:
  std::vector<Channel> channels_;
};

}  // namespace engine
