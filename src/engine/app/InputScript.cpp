/*
 * Reads input scripts line by line into seed, options and a list of events, and formats events and
 * options as lines of the same form. parse() throws InputError at the first bad line, naming
 * source and line number, so a caller never gets half a script. It also keeps the events in frame
 * order, which lastFrame() needs.
 */
#include "engine/app/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/core/DecimalText.h"
#include "engine/core/Json.h"
#include "engine/core/QuotedText.h"

namespace engine {

namespace {

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream ss(line);
  std::string w;
  while (ss >> w) out.push_back(w);
  return out;
}

// The whole word has to be a number in the range of T: "12x" fails, and so does "-1" for an
// unsigned type.
template <typename T>
bool parseInt(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool parseCoord(const std::string& s, double& out) {
  return decimal::readWhole(s, out) && std::isfinite(out);
}

}  // namespace

InputScript InputScript::parse(std::istream& in, const std::string& source) {
  InputScript script;
  std::string line;
  int lineNo = 0;
  int64_t lastFrame = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // getline leaves the carriage return of a Windows line ending, which the control byte check
    // below would refuse.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto w = words(line);
    // Words are never empty, so looking at the first character is valid.
    if (w.empty() || w[0][0] == '#') continue;
    // Throws, so the code after a failed check can rely on that check.
    auto fail = [&](const std::string& why) {
      throw InputError(source + ":" + std::to_string(lineNo) + ": " + why + ": " + quotedExcerpt(line));
    };
    // A NUL would cut an option short on its way to the command line.
    if (std::any_of(line.begin(), line.end(), [](unsigned char c) { return c < 0x20 && c != '\t'; }))
      fail("control bytes are not allowed");
    if (w[0] == "seed") {
      uint64_t s = 0;
      if (w.size() != 2 || !parseInt(w[1], s)) fail("expected 'seed N'");
      // A later seed line replaces an earlier one, while option lines add up in their order.
      script.seed = s;
      continue;
    }
    if (w[0] == "option") {
      if (w.size() < 2) fail("expected 'option ARG...'");
      script.options.insert(script.options.end(), w.begin() + 1, w.end());
      continue;
    }
    InputEvent e;
    if (!parseInt(w[0], e.frame) || e.frame < 0) fail("expected a frame number");
    if (e.frame > kMaxFrame) fail("frame numbers go up to " + std::to_string(kMaxFrame));
    // The same frame may come again, so one frame can hold several events; 5, 5, 8 is accepted and
    // 5, 8, 7 is not.
    if (e.frame < lastFrame) fail("frames must not go back");
    lastFrame = e.frame;
    if (w.size() < 2) fail("expected an event after the frame");
    const std::string& kind = w[1];
    if (kind == "down" || kind == "up") {
      if (w.size() != 4 || !parseCoord(w[2], e.x) || !parseCoord(w[3], e.y))
        fail("expected 'FRAME " + kind + " X Y'");
      e.kind = kind == "down" ? InputEvent::Kind::Down : InputEvent::Kind::Up;
    } else if (kind == "key") {
      e.kind = InputEvent::Kind::Key;
      // The short form has no direction and leaves keyDown at its default of true.
      if (w.size() == 3 && w[2] == "back") {
        e.key = "back";
      } else if (w.size() == 4 && (w[3] == "down" || w[3] == "up")) {
        e.key = w[2];
        e.keyDown = w[3] == "down";
      } else {
        fail("expected 'FRAME key back' or 'FRAME key NAME down|up'");
      }
    } else if (kind == "clock") {
      e.kind = InputEvent::Kind::Clock;
      if (w.size() != 3 || !parseInt(w[2], e.clockMs) || e.clockMs < 0) fail("expected 'FRAME clock MS'");
      script.hasClock = true;
    } else {
      fail("unknown event " + quotedExcerpt(kind));
    }
    script.events.push_back(e);
  }
  return script;
}

InputScript InputScript::read(const std::string& path) {
  std::error_code ec;
  // With the error code this check does not throw; if the path cannot be examined, opening it
  // below reports the failure.
  if (std::filesystem::is_directory(path, ec)) throw InputError(path + ": a folder, not an input file");
  std::ifstream in(path);
  if (!in) throw InputError(path + ": cannot open the input file");
  InputScript script = parse(in, path);
  // getline ends the loop the same way at the end of the file and on a read error, so only this
  // check tells a script cut short from a complete one.
  if (in.bad()) throw InputError(path + ": cannot read the input file");
  return script;
}

// Goes through the whole list on each call and keeps the order of the script; clock readings are
// left to clockOf().
std::vector<InputEvent> InputScript::frameEvents(int64_t frame) const {
  std::vector<InputEvent> out;
  for (const auto& e : events)
    if (e.frame == frame && e.kind != InputEvent::Kind::Clock) out.push_back(e);
  return out;
}

// If a frame has several readings, the first one is returned.
std::optional<int64_t> InputScript::clockOf(int64_t frame) const {
  for (const auto& e : events)
    if (e.frame == frame && e.kind == InputEvent::Kind::Clock) return e.clockMs;
  return std::nullopt;
}

// -1 sets an empty script apart from one whose last event is in frame 0.
int64_t InputScript::lastFrame() const { return events.empty() ? -1 : events.back().frame; }

std::string formatInputEvent(const InputEvent& e) {
  std::string s = std::to_string(e.frame) + " ";
  switch (e.kind) {
    case InputEvent::Kind::Down:
    case InputEvent::Kind::Up:
      s += e.kind == InputEvent::Kind::Down ? "down " : "up ";
      JsonObject::appendNumber(s, e.x);
      s += ' ';
      JsonObject::appendNumber(s, e.y);
      break;
    case InputEvent::Kind::Key:
      s += "key " + e.key;
      // Matches the two key forms parse() reads: "7 key back", and "7 key NAME down" for other
      // keys.
      if (e.key != "back") s += e.keyDown ? " down" : " up";
      break;
    case InputEvent::Kind::Clock:
      s += "clock " + std::to_string(e.clockMs);
      break;
  }
  return s;
}

// parse() splits the line at white space again, so a word must contain none to come back as one.
std::string formatOptionLine(const std::vector<std::string>& words) {
  std::string s = "option";
  for (const auto& w : words) s += " " + w;
  return s;
}

}  // namespace engine
