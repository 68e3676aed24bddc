#include "engine/app/SettingsKeeper.h"

#include "engine/storage/Storage.h"

namespace engine {

void SettingsKeeper::load(Storage& storage, std::optional<bool> fewerFlashes) {
  storage_ = &storage;
  settings_ = DesktopSettings::load(storage);
  if (fewerFlashes && *fewerFlashes != settings_.fewerFlashes) {
    settings_.fewerFlashes = *fewerFlashes;
    save();
  }
}

// A failed save has been reported by the storage with its reason; the
// changes stay pending and go with the next save.
void SettingsKeeper::save() {
  if (storage_) settings_.save(*storage_);
}

}  // namespace engine
