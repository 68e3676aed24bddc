/*
 * Turns the desktop settings into short texts in one storage record and back. load() reads each
 * value by itself, so one bad value leaves the others intact. save() compares texts with the
 * stored ones and sets only those that differ, while fitInto() adjusts a window place to a display
 * without touching storage.
 */
#include "engine/app/DesktopSettings.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "engine/storage/Storage.h"

namespace engine {

namespace {

constexpr std::string_view kWindow = "window", kFullscreen = "fullscreen", kMuted = "muted",
                           kFewerFlashes = "fewerFlashes";

// Any window smaller than this is the leftover of a bad write, not a choice.
constexpr int kMinWidth = 350, kMinHeight = 200, kMaxSide = 16384;

// A missing value equals neither text, so it gives nothing just as an unreadable one does, and
// load() turns both into false.
std::optional<bool> parseFlag(const std::optional<std::string>& v) {
  if (v == "1") return true;
  if (v == "0") return false;
  return std::nullopt;
}

const char* flag(bool on) { return on ? "1" : "0"; }

}  // namespace

std::string DesktopSettings::formatWindow(const Window& w) {
  return std::to_string(w.x) + " " + std::to_string(w.y) + " " + std::to_string(w.width) + " " +
         std::to_string(w.height);
}

// Accepts exactly what formatWindow() writes: "10 20 800 600" is x 10, y 20, width 800, height
// 600. from_chars skips no spaces, so a doubled space fails, as do a number too large for int and
// text left over at the end.
std::optional<DesktopSettings::Window> DesktopSettings::parseWindow(std::string_view text) {
  int v[4];
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (p == end || *p != ' ') return std::nullopt;
      ++p;
    }
    auto [next, ec] = std::from_chars(p, end, v[i]);
    if (ec != std::errc()) return std::nullopt;
    p = next;
  }
  if (p != end) return std::nullopt;
  if (v[2] < kMinWidth || v[3] < kMinHeight || v[2] > kMaxSide || v[3] > kMaxSide) return std::nullopt;
  // Negative positions are valid, since a display can lie left of or above the main one.
  if (v[0] < -kMaxSide || v[0] > kMaxSide || v[1] < -kMaxSide || v[1] > kMaxSide) return std::nullopt;
  return Window{v[0], v[1], v[2], v[3]};
}

DesktopSettings DesktopSettings::load(Storage& storage) {
  const Record& r = storage.open(kRecord);
  DesktopSettings s;
  if (auto w = r.get(kWindow)) s.window = parseWindow(*w);
  s.fullscreen = parseFlag(r.get(kFullscreen)).value_or(false);
  s.muted = parseFlag(r.get(kMuted)).value_or(false);
  s.fewerFlashes = parseFlag(r.get(kFewerFlashes)).value_or(false);
  return s;
}

bool DesktopSettings::save(Storage& storage) const {
  Record& r = storage.open(kRecord);
  std::vector<std::pair<std::string_view, std::string>> values = {
      {kFullscreen, flag(fullscreen)}, {kMuted, flag(muted)}, {kFewerFlashes, flag(fewerFlashes)}};
  // Without a known window place the stored one is left as it is, not erased.
  if (window) values.emplace_back(kWindow, formatWindow(*window));
  bool wrote = false;
  for (const auto& [key, value] : values) {
    if (r.get(key) == value) continue;
    wrote = true;
    // One failure is reported once: the keys not tried still differ, so
    // the next save takes them with the pending one.
    if (r.set(key, value)) return false;
  }
  // Reached when no set() failed. If nothing differed but an earlier write is still pending,
  // commit() tries that one again; with nothing pending there is nothing to do and the save counts
  // as good.
  return wrote || !r.pending() || !r.commit();
}

DesktopSettings::Window DesktopSettings::fitInto(const Window& w, const Window& display) {
  Window fitted = w;
  fitted.width = std::min(w.width, display.width);
  fitted.height = std::min(w.height, display.height);
  // The size is cut first, so the upper limit never falls below the lower one, which std::clamp
  // requires. On a display from 0 to 1920, a window 800 wide at x 1500 moves to 1120.
  fitted.x = std::clamp(w.x, display.x, display.x + display.width - fitted.width);
  fitted.y = std::clamp(w.y, display.y, display.y + display.height - fitted.height);
  return fitted;
}

}  // namespace engine
