#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AtlasMap.h"

namespace atlaspack {

// One baked picture to put into a folder.
struct Entry {
  std::string name;  // as the loader looks it up
  std::filesystem::path file;
  double density = 1.0;
};

struct FolderStats {
  int pages = 0;
  long long bytes = 0;  // decoded RGBA of all pages
};

// Writes one asset folder: page images and its atlas.map.
class AtlasBuilder {
 public:
  AtlasBuilder(int maxSize, int padding) : maxSize_(maxSize), padding_(padding) {}

  // Packs all entries onto shared pages named page0.png, page1.png, ...
  // Edges are extruded into the padding so smoothing does not pick up a
  // neighbour.
  FolderStats packed(const std::vector<Entry>& entries, const std::filesystem::path& outDir) const;

  // Each entry becomes its own page, named after it (for the big pictures).
  FolderStats ownPages(const std::vector<Entry>& entries, const std::filesystem::path& outDir) const;

 private:
  static void writeMap(const engine::AtlasMap& map, const std::filesystem::path& outDir);

  int maxSize_;
  int padding_;
};

// Reads "<name> <density> <file>" lines; '#' starts a comment line.
std::vector<Entry> readManifest(const std::filesystem::path& file);

}  // namespace atlaspack
