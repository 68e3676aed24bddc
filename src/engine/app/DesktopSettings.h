#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Storage;

// What a desktop player expects the game to remember: where the window was,
// whether it was fullscreen, the mute key and the fewer-flashes preference.
// Kept in a record of its own, away from the game's records. A missing or
// damaged record, or a value that does not read back, gives the default.
struct DesktopSettings {
  static constexpr std::string_view kRecord = "desktop";

  struct Window {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Window&) const = default;
  };

  std::optional<Window> window;  // the last windowed (not fullscreen) place
  bool fullscreen = false;
  bool muted = false;
  bool fewerFlashes = false;

  bool operator==(const DesktopSettings&) const = default;

  static DesktopSettings load(Storage& storage);
  // Writes only what differs from the stored record, and whatever an earlier
  // save could not write; false if a write failed (the values are kept in
  // memory all the same, and the storage has reported why).
  bool save(Storage& storage) const;

  // The window moved and shrunk as little as needed to lie on `display`.
  static Window fitInto(const Window& w, const Window& display);

  static std::string formatWindow(const Window& w);
  static std::optional<Window> parseWindow(std::string_view text);
};

}  // namespace engine
