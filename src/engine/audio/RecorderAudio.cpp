/*
 * Simulates playback against a clock instead of making sound: startOn() works out when a sound
 * will end, and pump() completes the playbacks whose end has been reached. load() takes the length
 * from the WAV header or, without a file, from setLength(), which must then be called first. Calls
 * and completions go through record(), which stamps them with the clock time.
 */
#include "engine/audio/RecorderAudio.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/audio/WavHeader.h"
#include "engine/core/DecimalText.h"

namespace engine {

namespace {

// Shortest text that reads back as the same double, so a log shows exactly
// the volume the game computed.
std::string number(double value) { return decimal::shortest(value); }

}  // namespace

RecorderAudio::RecorderAudio(std::filesystem::path soundsDir, Log log)
    : dir_(std::move(soundsDir)), keepLog_(log == Log::kept) {}

void RecorderAudio::setLength(const std::string& name, double ms) { givenLengths_[name] = ms; }

void RecorderAudio::record(const std::string& line) {
  if (keepLog_) log_.push_back(line + " @" + std::to_string(now_));
}

std::string RecorderAudio::nameOf(Playback playback) {
  const ChannelTable::Channel* channel = channels_.find(playback);
  return channel ? *channel->sound : "stale";
}

void RecorderAudio::load(const std::string& name) {
  const std::filesystem::path file = dir_ / (name + ".wav");
  double length = 0;
  if (std::filesystem::exists(file)) {
    const auto duration = wavDurationMs(file);
    if (!duration) throw std::runtime_error("cannot read sound " + file.string() + ": not a PCM WAV file");
    length = *duration;
  } else if (auto given = givenLengths_.find(name); given != givenLengths_.end()) {
    length = given->second;
  } else {
    throw std::runtime_error("cannot load sound " + file.string() + ": no such file");
  }
  // Loading again replaces the length, but playbacks already running keep the end time worked out
  // at their start.
  sounds_[name] = length;
  record("load " + name + " length=" + number(length));
}

void RecorderAudio::loadMusic(const std::string& name) {
  load(name);
  markMusic(name);
}

void RecorderAudio::addChannels() {
  channels_.grow(channels_.size() + 1);
  // pump() and startOn() index the timings by channel, so they must grow together with the table.
  timings_.resize(static_cast<std::size_t>(channels_.size()));
}

bool RecorderAudio::startOn(int channel, const std::string& name, const double& length, int repeats,
                            double volume) {
  // The first play counts besides the repeats: at clock 1000, a length of 250 with 2 repeats ends
  // at 1000 + 250 * 3 = 1750.
  timings_[channel] = {now_ + length * (repeats + 1), started_++};
  record("play " + name + " repeats=" + std::to_string(repeats) + " volume=" + number(volume));
  return true;
}

void RecorderAudio::stop(Playback playback) {
  // Logged before the release, which clears the sound pointer that nameOf() reads. A stale handle
  // is still logged, as "stale", and changes nothing else.
  record("stop " + nameOf(playback));
  if (channels_.find(playback)) channels_.release(playback.channel);
}

void RecorderAudio::setVolume(Playback playback, double volume) {
  record("setVolume " + nameOf(playback) + " volume=" + number(volume));
  if (ChannelTable::Channel* channel = channels_.find(playback)) channel->volume = volume;
}

void RecorderAudio::setMuted(bool muted) {
  muted_ = muted;
  record(muted ? "mute on" : "mute off");
}

void RecorderAudio::pump() {
  due_.clear();
  for (int i = 0; i < channels_.size(); ++i)
    if (channels_.at(i).busy && timings_[i].endsAt <= now_) due_.push_back(channels_.current(i));
  // Handlers run in the order the sounds ended, not by channel: if one pump at 1300 finds ends at
  // 1200 and 1100, the one at 1100 completes first.
  std::sort(due_.begin(), due_.end(), [this](Playback a, Playback b) {
    const Timing& ta = timings_[a.channel];
    const Timing& tb = timings_[b.channel];
    return ta.endsAt != tb.endsAt ? ta.endsAt < tb.endsAt : ta.order < tb.order;
  });
  // A handler may stop or start sounds; complete() skips any it stopped. What
  // it starts waits for the next pump, even a sound of zero length.
  for (const Playback& playback : due_) {
    // complete() would ignore a stopped playback anyway; checking here keeps a false "complete
    // stale" line out of the log.
    if (!channels_.find(playback)) continue;
    record("complete " + nameOf(playback));
    channels_.complete(playback);
  }
}

}  // namespace engine
