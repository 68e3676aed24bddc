// atlas.map comes with the game's data, which a player can edit: a bad map is
// an error naming its line, never a crash; a good one holds only regions the
// loader can place and survives being written out and read again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "engine/assets/AssetError.h"
#include "engine/assets/AtlasMap.h"

namespace {

bool sameRegions(const engine::AtlasMap& a, const engine::AtlasMap& b) {
  if (a.pages != b.pages || a.regions.size() != b.regions.size()) return false;
  for (std::size_t i = 0; i < a.regions.size(); ++i) {
    const auto &r = a.regions[i], &s = b.regions[i];
    if (r.name != s.name || r.page != s.page || r.x != s.x || r.y != s.y || r.w != s.w || r.h != s.h ||
        r.density != s.density)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  engine::AtlasMap map;
  try {
    map = engine::AtlasMap::parse(in, "fuzz");
  } catch (const engine::AssetError&) {
    return 0;
  }
  std::set<std::string> names;
  for (const auto& r : map.regions) {
    if (r.page < 0 || r.page >= static_cast<int>(map.pages.size()) || r.x < 0 || r.y < 0 || r.w < 1 ||
        r.h < 1)
      std::abort();
    if (!std::isfinite(r.density) || r.density < engine::AtlasMap::kMinDensity ||
        r.density > engine::AtlasMap::kMaxDensity)
      std::abort();
    if (!names.insert(r.name).second) std::abort();
    // The bounds check itself must never overflow, whatever the numbers.
    (void)r.fitsIn(r.x, r.y);
  }
  std::stringstream text;
  map.write(text);
  try {
    if (!sameRegions(engine::AtlasMap::parse(text, "fuzz-again"), map)) std::abort();
  } catch (const engine::AssetError&) {
    std::abort();
  }
  return 0;
}
