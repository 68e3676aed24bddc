#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/ChannelAudio.h"

namespace engine {

// The test and headless backend: plays nothing, logs every call as a line
// such as "play snd_Bounce repeats=0 volume=1 @1033" and completes playbacks
// on a virtual clock that the owner sets.
// A loaded sound is its length in milliseconds.
class RecorderAudio : public ChannelAudio<double> {
 public:
  // Tests read the log; a headless run has nobody to read it (the trace
  // names its sounds itself), and a long run would pile it up without end.
  enum class Log { kept, none };

  explicit RecorderAudio(std::filesystem::path soundsDir = {}, Log log = Log::kept);

  // The length of a sound whose file does not exist; a file's header wins.
  void setLength(const std::string& name, double ms);
  void setClock(std::int64_t ms) override { now_ = ms; }
  std::int64_t clock() const { return now_; }

  const std::vector<std::string>& log() const { return log_; }
  void clearLog() { log_.clear(); }

  void load(const std::string& name) override;
  // Music is timed as any sound; only one plays at a time.
  void loadMusic(const std::string& name) override;
  void stop(Playback playback) override;
  void setVolume(Playback playback, double volume) override;
  void setMuted(bool muted) override;
  bool muted() const override { return muted_; }
  void pump() override;

 private:
  struct Timing {
    double endsAt = 0;
    std::uint64_t order = 0;  // start order, to break ties between equal ends
  };

  void addChannels() override;
  bool startOn(int channel, const std::string& name, const double& length, int repeats,
               double volume) override;
  void record(const std::string& line);
  std::string nameOf(Playback playback);

  std::filesystem::path dir_;
  std::map<std::string, double> givenLengths_;
  std::vector<Timing> timings_;  // per channel
  std::vector<Playback> due_;    // reused by pump()
  std::uint64_t started_ = 0;
  std::int64_t now_ = 0;
  bool muted_ = false;
  bool keepLog_;
  std::vector<std::string> log_;
};

}  // namespace engine
