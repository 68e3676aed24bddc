#pragma once

#include <optional>

#include "engine/app/DesktopSettings.h"

namespace engine {

class Storage;

// The player's desktop settings for the run: read at the start, an option
// from the command line stored over them, written back when they change. A
// write that fails is reported by the storage, and the run goes on with the
// values in memory.
class SettingsKeeper {
 public:
  void load(Storage& storage, std::optional<bool> fewerFlashes);
  void save();

  DesktopSettings& current() { return settings_; }
  const DesktopSettings& current() const { return settings_; }

 private:
  Storage* storage_ = nullptr;
  DesktopSettings settings_;
};

}  // namespace engine
