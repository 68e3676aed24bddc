/*
 * Tracks which playback holds which channel. start() claims a channel and returns a handle of
 * channel and generation, which find() accepts only while that claim lasts; release() ends it
 * silently, complete() also runs the handler. start() checks neither range nor busy, so the caller
 * picks a free channel first.
 */
#include "engine/audio/ChannelTable.h"

#include <utility>

namespace engine {

ChannelTable::ChannelTable(int size) : channels_(size) {}

void ChannelTable::grow(int size) {
  if (size > this->size()) channels_.resize(size);
}

int ChannelTable::findFree() const {
  for (int i = 0; i < size(); ++i)
    if (!channels_[i].busy) return i;
  return -1;
}

Playback ChannelTable::start(int channel, const std::string& sound, double volume,
                             std::function<void()> onComplete) {
  Channel& c = channels_[channel];
  // Makes older handles stale: once 4 becomes 5, find() rejects a handle carrying 4.
  ++c.generation;
  c.busy = true;
  c.volume = volume;
  // Only the address is kept, so the string must outlive the playback.
  c.sound = &sound;
  c.onComplete = std::move(onComplete);
  return current(channel);
}

ChannelTable::Channel* ChannelTable::find(Playback playback) {
  if (playback.channel < 0 || playback.channel >= size()) return nullptr;
  Channel& c = channels_[playback.channel];
  return c.busy && c.generation == playback.generation ? &c : nullptr;
}

void ChannelTable::release(int channel) {
  Channel& c = channels_[channel];
  c.busy = false;
  c.sound = nullptr;
  c.onComplete = nullptr;
}

void ChannelTable::complete(Playback playback) {
  Channel* c = find(playback);
  if (!c) return;
  // The handler may start a sound on this very channel: free it first.
  std::function<void()> handler = std::move(c->onComplete);
  release(playback.channel);
  if (handler) handler();
}

}  // namespace engine
