/*
 * Turns the command line into option values and carries options into and out of recordings.
 * parse() takes the arguments in order, so a repeated single-valued option keeps its last value,
 * and it reports trouble as a message. replayOptions() gives the lines a recording stores; adopt()
 * sends such words back through parse() and fills in what the command line left open. unreached()
 * is for when the end of the run is known.
 */
#include "engine/app/Options.h"

#include <algorithm>
#include <charconv>

#include "engine/app/InputScript.h"

namespace engine {

namespace {
// The whole string must be the number. from_chars stops at the first character it cannot use, so
// "12x" leaves p short of the end and fails, as do an empty string, a leading '+' and a value too
// large for T.
template <typename T>
bool toInt(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// FRAME:FILE of an output taken at a frame, as --screenshot and --dump take.
std::optional<std::string> frameAndFile(const std::string& option, const char* file, const std::string& v,
                                        std::vector<std::pair<int64_t, std::string>>& out) {
  // The first colon splits, so the file name may hold more of them: "30:a:b.png" is frame 30 and
  // "a:b.png".
  const auto colon = v.find(':');
  int64_t f;
  // f has no value until toInt() succeeds, so the range tests must come after it. The last test
  // refuses "30:", which names no file.
  if (colon == std::string::npos || !toInt(v.substr(0, colon), f) || f < 0 || f > InputScript::kMaxFrame ||
      colon + 1 >= v.size())
    return option + " needs FRAME:" + file + " (FRAME up to " + std::to_string(InputScript::kMaxFrame) +
           "), not '" + v + "'";
  out.push_back({f, v.substr(colon + 1)});
  return std::nullopt;
}
}  // namespace

std::optional<std::string> Options::parse(int argc, char** argv, Options& o,
                                          const std::vector<std::string>& gameFlags) {
  // Kept for adopt(), which checks recorded flags against the same list.
  o.gameFlags = gameFlags;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument whatever it looks like and moves i past it, so the loop does not
    // read it again as an option.
    auto value = [&](std::string& v) -> bool {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--fewer-flashes" || a == "--fewer-flashes=on") {
      o.fewerFlashes = true;
    } else if (a == "--fewer-flashes=off") {
      o.fewerFlashes = false;
    } else if (a.starts_with("--fewer-flashes=")) {
      return "--fewer-flashes takes =on or =off, not '" + a + "'";
    } else if (a == "--seed") {
      uint64_t s;
      if (!value(v) || !toInt(v, s)) return "--seed needs a whole number";
      o.seed = s;
    } else if (a == "--frames") {
      int64_t n;
      // The limit is one above kMaxFrame because this is a count and frames start at 0: reaching
      // frame kMaxFrame takes kMaxFrame + 1 frames.
      if (!value(v) || !toInt(v, n) || n < 0 || n > InputScript::kMaxFrame + 1)
        return "--frames needs a whole number up to " + std::to_string(InputScript::kMaxFrame + 1);
      o.frames = n;
    } else if (a == "--input") {
      if (!value(o.inputFile)) return "--input needs a file";
    } else if (a == "--trace") {
      if (!value(o.traceFile)) return "--trace needs a file";
    } else if (a == "--record") {
      if (!value(o.recordFile)) return "--record needs a file";
    } else if (a == "--data") {
      if (!value(o.dataDir)) return "--data needs a folder";
    } else if (a == "--screenshot" || a == "--dump") {
      const bool shot = a == "--screenshot";
      const char* file = shot ? "FILE.png" : "FILE.json";
      if (!value(v)) return a + " needs FRAME:" + file;
      if (auto error = frameAndFile(a, file, v, shot ? o.screenshots : o.dumps)) return error;
    } else if (a == "--size") {
      if (!value(v)) return "--size needs WxH";
      const auto x = v.find('x');
      int w, h;
      // "1280x720" splits at the first 'x' into 1280 and 720. A second 'x', as in "1280x720x3",
      // stays in the height and makes toInt() fail.
      if (x == std::string::npos || !toInt(v.substr(0, x), w) || !toInt(v.substr(x + 1), h) || w < 1 ||
          h < 1 || w > 16384 || h > 16384)
        return "--size needs WxH, not '" + v + "'";
      o.width = w;
      o.height = h;
      o.sizeGiven = true;
    } else if (std::find(gameFlags.begin(), gameFlags.end(), a) != gameFlags.end()) {
      // A following word that begins with "--" is left for the loop as an option of its own; "-5"
      // has a single dash and is taken as the value.
      o.extra.push_back(a);
      // A game flag given as "--flag=value" or "--flag value" is the game's to read.
      if (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) o.extra.push_back(argv[++i]);
    } else {
      return "unknown option '" + a + "' (see --help)";
    }
  }
#ifdef __EMSCRIPTEN__
  // A page plays in its window and hands the trace to the page's tests.
  const bool windowedTrace = true;
#else
  const bool windowedTrace = false;
#endif
  // Checked after the loop so that --headless may come anywhere on the line. --dump is not in the
  // list, as it works in the window too.
  if (!o.headless && (o.frames || !o.inputFile.empty() || (!o.traceFile.empty() && !windowedTrace) ||
                      !o.screenshots.empty()))
    return "--frames, --input, --trace and --screenshot need --headless";
  if (o.headless && !o.recordFile.empty()) return "--record is for the windowed game";
  return std::nullopt;
}

// With end 100, a request for frame 99 passes and one for frame 100 is reported, with 99 as the
// last frame.
std::optional<std::string> Options::unreached(int64_t end) const {
  for (const auto* outputs : {&screenshots, &dumps})
    for (const auto& [frame, file] : *outputs)
      if (frame >= end)
        return std::string(outputs == &screenshots ? "--screenshot " : "--dump ") + std::to_string(frame) +
               ":" + file + ": the run ends before frame " + std::to_string(frame) + " (its last frame is " +
               std::to_string(end - 1) + ")";
  return std::nullopt;
}

// Each inner list is one option with its values. The size and flashes lists come first, so a value
// from extra is attached only once a game flag has opened a third list; without that test a stray
// word would join the flashes option.
std::vector<std::vector<std::string>> Options::replayOptions(int screenW, int screenH, bool fewer) const {
  std::vector<std::vector<std::string>> out = {
      {"--size", std::to_string(screenW) + "x" + std::to_string(screenH)},
      {fewer ? "--fewer-flashes=on" : "--fewer-flashes=off"}};
  for (const auto& word : extra) {
    if (word.starts_with("--"))
      out.push_back({word});
    else if (out.size() > 2)
      out.back().push_back(word);
  }
  return out;
}

// The words are parsed into a separate Options, so an error returns before any field here has
// changed.
std::optional<std::string> Options::adopt(const std::vector<std::string>& recorded) {
  // parse() reads from argv[1]; the first word only stands for the program.
  std::vector<std::string> args = {"recording", "--headless"};
  for (const auto& word : recorded) {
    // parse() alone would also accept flags such as --trace, so the words are held to the
    // permitted flags first.
    if (word.starts_with("--") && word != "--size" && !word.starts_with("--fewer-flashes") &&
        std::find(gameFlags.begin(), gameFlags.end(), word) == gameFlags.end())
      return "the recorded option '" + word + "' is not one a recording may hold";
    args.push_back(word);
  }
  // These pointers lead into the strings of args, which must not grow or change from here on.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  Options r;
  if (auto error = parse(static_cast<int>(argv.size()), argv.data(), r, gameFlags))
    return "recorded options: " + *error;
  // The recorded size then counts as a given one, as if it stood on the command line.
  if (r.sizeGiven && !sizeGiven) {
    width = r.width;
    height = r.height;
    sizeGiven = true;
  }
  if (!fewerFlashes) fewerFlashes = r.fewerFlashes;
  // Merges one flag at a time together with its values; end is the first word after them. A flag
  // already in extra keeps its own value: with "--a 5" given, a recorded "--a 3 --b" adds only
  // "--b".
  for (size_t i = 0; i < r.extra.size(); ++i) {
    size_t end = i + 1;
    while (end < r.extra.size() && !r.extra[end].starts_with("--")) ++end;
    if (std::find(extra.begin(), extra.end(), r.extra[i]) == extra.end())
      extra.insert(extra.end(), r.extra.begin() + static_cast<std::ptrdiff_t>(i),
                   r.extra.begin() + static_cast<std::ptrdiff_t>(end));
    // The loop's own step then lands on the next flag.
    i = end - 1;
  }
  return std::nullopt;
}

// F11, Alt+Enter and M are decided in windowActionFor(); this text has to be changed along with
// it.
std::string Options::keysHelp() {
  return "keys in the window:\n"
         "  Space, Enter           play on the title and results; in play a touch (hold to charge the\n"
         "                         gauge, press for aerial hits and specials)\n"
         "  P, A                   the pause and again buttons\n"
         "  M                      mute or unmute all sound (remembered)\n"
         "  F11, Alt+Enter         fullscreen on or off (remembered)\n"
         "  Escape                 quit\n";
}

// The default size is written out by hand here and must follow the initial width and height in
// Options.
std::string Options::usage(const std::string& program) {
  return "usage: " + program +
         " [options]\n"
         "  --help                 show this help\n"
         "  --version              show the version\n"
         "  --record FILE          record this session (seed, size, options, clock, input) to replay "
         "headless\n"
         "  --fewer-flashes[=on|off]  soften the full-screen white flash and the strongest shakes;\n"
         "                         remembered for later runs (off by default)\n"
         "  --data DIR             keep the stored records in DIR\n"
         "  --seed N               seed of the random numbers\n"
         "  --dump N:FILE          the display tree of frame N as JSON, after its updates and before it is\n"
         "                         drawn (repeatable; in the window too)\n"
         "headless runs (no window, no sound device):\n"
         "  --headless [--frames N] [--input FILE] [--trace FILE] [--screenshot N:FILE.png]... [--size WxH]\n"
         "  --input FILE           touches and keys by frame: 'FRAME down X Y', 'FRAME up X Y', 'FRAME key "
         "back',\n"
         "                         'FRAME key NAME down|up'\n"
         "  --trace FILE           one JSON line per frame\n"
         "  --screenshot N:FILE    a PNG of frame N (repeatable)\n"
         "  --size WxH             the screen size in pixels (default 1280x720; the window's size too)\n";
}

}  // namespace engine
