#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Command-line options of the app, windowed or headless.
struct Options {
  bool headless = false;
  bool help = false;
  bool version = false;
  std::optional<uint64_t> seed;
  std::optional<int64_t> frames;
  std::string inputFile;
  std::string traceFile;
  std::string recordFile;
  std::vector<std::pair<int64_t, std::string>> screenshots;  // frame, PNG file
  std::vector<std::pair<int64_t, std::string>> dumps;        // frame, JSON file of the display tree
  int width = 1280, height = 720;
  bool sizeGiven = false;            // --size was given: it wins over the remembered window
  std::optional<bool> fewerFlashes;  // --fewer-flashes[=on|off]: set and remembered
  std::string dataDir;               // where records are stored; empty: the user's folder
  std::vector<std::string> extra;  // options the game handles itself, each flag followed by its value if any
  std::vector<std::string> gameFlags;  // the flags parse() took as the game's

  // The options a recording holds so that it replays alone: the screen size,
  // whether flashes are softened and the game's own options.
  std::vector<std::vector<std::string>> replayOptions(int screenW, int screenH, bool fewerFlashes) const;
  // Takes the options recorded with a run where the command line gives
  // none of its own. Only what replayOptions() writes is accepted: a
  // recording never names files or folders. Returns an error message.
  std::optional<std::string> adopt(const std::vector<std::string>& recorded);

  // The error for the first screenshot or dump of a frame at or after `end`,
  // the first frame a run did not reach; nothing when every one was taken.
  std::optional<std::string> unreached(int64_t end) const;

  // Returns an error message, or nothing when the options are fine.
  static std::optional<std::string> parse(int argc, char** argv, Options& out,
                                          const std::vector<std::string>& gameFlags = {});
  static std::string usage(const std::string& program);
  static std::string keysHelp();
};

}  // namespace engine
