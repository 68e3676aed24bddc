#pragma once

#include <SDL.h>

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

// Pictures packed onto pages of their own, each `padding` pixels clear of
// its neighbours and of the page's edge. Their pages hold `levels` levels:
// the page itself and the half-size copies under it that the renderer would
// otherwise make when the pictures are drawn small.
struct Group {
  std::vector<Entry> entries;
  int padding = 2;
  int levels = 1;
};

struct FolderStats {
  int pages = 0;
  long long bytes = 0;  // decoded RGBA of all pages
};

// Writes one asset folder: page images and its atlas.map.
class AtlasBuilder {
 public:
  explicit AtlasBuilder(int maxSize) : maxSize_(maxSize) {}

  // zstd's strongest setting: the pages are baked once and downloaded often.
  static constexpr int kCompression = 19;

  // Packs each group onto shared pages of its own, page files named
  // page0.page, page1.page, ... in the order of the groups. The renderer makes a page's
  // half-size copies when one of its pictures is drawn below half size, so
  // the pictures that are go together and the others' pages never need any.
  // Edges are extruded into the padding so smoothing does not pick up a
  // neighbour. Every page also holds a small white block, listed in the map,
  // for the rectangles drawn between its pictures.
  FolderStats packed(const std::vector<Group>& groups, const std::filesystem::path& outDir) const;

  // Each entry becomes its own page file, named after it (for the big
  // pictures).
  FolderStats ownPages(const std::vector<Entry>& entries, const std::filesystem::path& outDir) const;

 private:
  static void writeMap(const engine::AtlasMap& map, const std::filesystem::path& outDir);
  static void writePage(SDL_Surface* page, int levels, const std::filesystem::path& file);

  int maxSize_;
};

// Reads "<name> <density> <file>" lines; '#' starts a comment line.
std::vector<Entry> readManifest(const std::filesystem::path& file);

}  // namespace atlaspack
