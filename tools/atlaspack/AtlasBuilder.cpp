/*
 * Turns source pictures into page files and a map that says where each picture lies, either many
 * to a page or one page each. Both routes load pictures as 32-bit RGBA, pass finished surfaces to
 * writePage and write the map last, once the pages it names exist. A region refers to its page by
 * index into the map's page list, so the order in which pages are appended must match the numbers
 * stored in the regions.
 */
#include "AtlasBuilder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "SkylinePacker.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/PageFile.h"
#include "engine/assets/PagePixels.h"

namespace atlaspack {

namespace fs = std::filesystem;

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface loadRgba(const fs::path& file) {
  Surface raw(IMG_Load(file.string().c_str()));
  if (!raw) throw engine::AssetError(file.string() + ": cannot load: " + IMG_GetError());
  // The code below steps through pixels as four-byte values, so palette, grey and 24-bit sources
  // have to be converted first.
  Surface rgba(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) throw engine::AssetError(file.string() + ": cannot convert: " + SDL_GetError());
  return rgba;
}

Uint32* row(SDL_Surface* s, int y) {
  // The pitch counts bytes and may exceed w * 4, so the step to the row is made on a byte pointer
  // before the cast.
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
}

// Copies `src` to (x, y) of `page` and repeats its outermost pixels `pad`
// times outwards.
void blitExtruded(SDL_Surface* src, SDL_Surface* page, int x, int y, int pad) {
  for (int j = 0; j < src->h; ++j) std::memcpy(row(page, y + j) + x, row(src, j), src->w * 4);
  // Rows go first and columns second: the column pass also runs over the new rows, which fills the
  // corners. The caller must leave `pad` pixels free on every side. A 10x10 picture at (2, 2) with
  // pad 2 fills 0 to 13 both ways.
  for (int p = 1; p <= pad; ++p) {
    std::memcpy(row(page, y - p) + x, row(page, y) + x, src->w * 4);
    std::memcpy(row(page, y + src->h - 1 + p) + x, row(page, y + src->h - 1) + x, src->w * 4);
  }
  for (int j = y - pad; j < y + src->h + pad; ++j) {
    Uint32* r = row(page, j);
    for (int p = 1; p <= pad; ++p) {
      r[x - p] = r[x];
      r[x + src->w - 1 + p] = r[x + src->w - 1];
    }
  }
}

// Big enough that smoothing at its middle reads white alone.
constexpr int kWhiteSide = 4;

Surface whiteBlock() {
  Surface s(SDL_CreateRGBSurfaceWithFormat(0, kWhiteSide, kWhiteSide, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) throw engine::AssetError(std::string("cannot make a surface: ") + SDL_GetError());
  // All bytes at 0xff give opaque white whatever the channel order.
  SDL_memset(s->pixels, 0xff, s->h * s->pitch);
  return s;
}

}  // namespace

FolderStats AtlasBuilder::packed(const std::vector<Group>& groups, const fs::path& outDir) const {
  engine::AtlasMap map;
  FolderStats stats;
  for (const auto& [entries, padding, levels] : groups) {
    // The same index i names a picture in entries, images, sizes and packing.places, so none of
    // them may be reordered alone.
    std::vector<Surface> images;
    std::vector<Size> sizes;
    for (const auto& e : entries) {
      images.push_back(loadRgba(e.file));
      sizes.push_back({images.back()->w, images.back()->h});
    }
    // An empty group adds no page, and the next group's numbers follow on without a gap.
    if (entries.empty()) continue;
    Packing packing;
    try {
      packing = SkylinePacker(maxSize_, padding, {kWhiteSide, kWhiteSide}).pack(sizes);
    } catch (const std::invalid_argument& err) {
      throw engine::AssetError(outDir.string() + ": " + err.what());
    }
    // The packer counts pages from 0 for each group. If earlier groups made two pages, this
    // group's page 0 is page 2 of the map.
    const int firstPage = static_cast<int>(map.pages.size());
    const Surface white = whiteBlock();
    for (std::size_t p = 0; p < packing.pages.size(); ++p) {
      const Size size = packing.pages[p];
      Surface page(SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_RGBA32));
      if (!page) throw engine::AssetError(std::string("cannot make a page: ") + SDL_GetError());
      // Whatever no picture or padding covers stays fully transparent.
      SDL_memset(page->pixels, 0, page->h * page->pitch);
      for (std::size_t i = 0; i < entries.size(); ++i) {
        if (packing.places[i].page != static_cast<int>(p)) continue;
        blitExtruded(images[i].get(), page.get(), packing.places[i].x, packing.places[i].y, padding);
      }
      if (const Placement& w = packing.reserved[p]; w.page >= 0) {
        blitExtruded(white.get(), page.get(), w.x, w.y, padding);
        // The page's name is appended further down, so the list's size is still this page's own
        // index here.
        map.whites.push_back(
            {"", static_cast<int>(map.pages.size()), w.x, w.y, kWhiteSide, kWhiteSide, 1, 0});
      }
      const std::string name =
          "page" + std::to_string(map.pages.size()) + std::string(engine::PageFile::kExtension);
      writePage(page.get(), levels, outDir / name);
      map.pages.push_back(name);
      // Counts the full-size level only, at four bytes a pixel; 4LL makes the product 64-bit.
      stats.bytes += 4LL * size.w * size.h;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const auto& pl = packing.places[i];
      map.regions.push_back(
          {entries[i].name, firstPage + pl.page, pl.x, pl.y, sizes[i].w, sizes[i].h, entries[i].density, 0});
    }
  }
  // Pages of an earlier, larger packing (or in the earlier format) would only
  // mislead.
  for (std::size_t p = 0;; ++p) {
    const std::string stem = "page" + std::to_string(p);
    const bool png = fs::remove(outDir / (stem + ".png"));
    // The number is tested before the removal, so a page written above is not deleted.
    const bool page =
        p >= map.pages.size() && fs::remove(outDir / (stem + std::string(engine::PageFile::kExtension)));
    // Ends at the first number past the new pages that had neither file. With two new pages and
    // old ones up to page4, it removes 2, 3 and 4 and stops at 5.
    if (p >= map.pages.size() && !png && !page) break;
  }
  writeMap(map, outDir);
  stats.pages = static_cast<int>(map.pages.size());
  return stats;
}

FolderStats AtlasBuilder::ownPages(const std::vector<Entry>& entries, const fs::path& outDir) const {
  engine::AtlasMap map;
  FolderStats stats;
  for (const auto& e : entries) {
    Surface image = loadRgba(e.file);
    // Only the page file loses the ending: "icon.png" is stored under the stem "icon", while its
    // region keeps the full name for lookup.
    const std::string stem = e.name.ends_with(".png") ? e.name.substr(0, e.name.size() - 4) : e.name;
    const std::string page = stem + std::string(engine::PageFile::kExtension);
    writePage(image.get(), 1, outDir / page);
    fs::remove(outDir / (stem + ".png"));
    map.regions.push_back(
        {e.name, static_cast<int>(map.pages.size()), 0, 0, image->w, image->h, e.density, 0});
    map.pages.push_back(page);
    stats.bytes += 4LL * image->w * image->h;
  }
  writeMap(map, outDir);
  stats.pages = static_cast<int>(map.pages.size());
  return stats;
}

void AtlasBuilder::writePage(SDL_Surface* page, int levels, const fs::path& file) {
  std::vector<engine::SurfacePtr> halves;
  std::vector<const SDL_Surface*> all{page};
  // Each level is made from the one before it, until both sides are down to 1 or `levels` is
  // reached. A 256x64 page with 3 levels also gets 128x32 and 64x16. `halves` owns the copies and
  // has to outlive the write, as `all` only points at them.
  for (int i = 1; i < levels && (all.back()->w > 1 || all.back()->h > 1); ++i) {
    halves.push_back(engine::halvePixels(all.back(), engine::AlphaMode::Straight));
    all.push_back(halves.back().get());
  }
  engine::PageFile::write(file, all, kCompression);
}

void AtlasBuilder::writeMap(const engine::AtlasMap& map, const fs::path& outDir) {
  const fs::path file = outDir / engine::AtlasMap::fileName;
  const fs::path temp = outDir / (std::string(engine::AtlasMap::fileName) + ".tmp");
  {
    // The map is written beside its final name and then renamed over it, so an error thrown here
    // leaves the old map in place. The inner block closes the stream before the rename.
    std::ofstream out(temp);
    map.write(out);
    if (!out) throw engine::AssetError(temp.string() + ": cannot write");
  }
  fs::rename(temp, file);
}

std::vector<Entry> readManifest(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw engine::AssetError(file.string() + ": cannot open");
  std::vector<Entry> entries;
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    std::istringstream words(line);
    Entry e;
    std::string density, path;
    // A blank line yields no first word and is skipped like a comment.
    if (!(words >> e.name) || e.name[0] == '#') continue;
    words >> density >> std::ws;
    std::getline(words, path);  // the rest: a path may hold spaces
    // The density test is phrased as "not above zero" so that NaN, which from_chars accepts, is
    // refused too.
    if (path.empty() ||
        std::from_chars(density.data(), density.data() + density.size(), e.density).ec != std::errc() ||
        !(e.density > 0))
      throw engine::AssetError(file.string() + ":" + std::to_string(lineNo) +
                               ": expected '<name> <density> <file>'");
    // The path is taken as written, so a relative one counts from the working directory, not from
    // the manifest.
    e.file = path;
    entries.push_back(std::move(e));
  }
  return entries;
}

}  // namespace atlaspack
