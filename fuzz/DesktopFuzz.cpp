// The desktop settings record is a file in the player's folder: whatever it
// holds, loading gives settings the window can use, and what is saved loads
// back the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/DesktopSettings.h"
#include "engine/storage/Storage.h"

namespace {

namespace fs = std::filesystem;

// One folder for the whole run, gone when the run ends.
struct Folder {
  fs::path path;
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "fuzz-desktop-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    path = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

const fs::path& folder() {
  static const Folder once;
  return once.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using engine::DesktopSettings;
  fs::remove_all(folder());
  fs::create_directories(folder());
  const fs::path file = engine::Storage(folder()).fileFor(DesktopSettings::kRecord);
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  engine::Storage storage(folder());
  const DesktopSettings loaded = DesktopSettings::load(storage);
  if (loaded.window) {
    const DesktopSettings::Window& w = *loaded.window;
    if (DesktopSettings::parseWindow(DesktopSettings::formatWindow(w)) != w) std::abort();
    const DesktopSettings::Window display{0, 0, 1280, 720};
    const DesktopSettings::Window fitted = DesktopSettings::fitInto(w, display);
    if (fitted.width > display.width || fitted.height > display.height || fitted.x < display.x ||
        fitted.y < display.y || fitted.x + fitted.width > display.x + display.width ||
        fitted.y + fitted.height > display.y + display.height)
      std::abort();
  }
  // Saving costs two flushes to the disk: only for what loaded at all.
  if (loaded == DesktopSettings{}) return 0;
  if (!loaded.save(storage)) std::abort();
  engine::Storage next(folder());
  if (DesktopSettings::load(next) != loaded) std::abort();
  return 0;
}
