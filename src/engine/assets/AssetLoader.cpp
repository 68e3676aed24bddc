/*
 * Turns queued folders into a flat list of pending pages, then loads that list a step at a time
 * into textures found by name. loadQueue() plans every folder, reads each page's header and arms
 * step(); step() loads the pages that carry the current step number and reports progress. The list
 * and the step counters only grow, so later queues and the reload of the full set carry on from
 * where the last one ended. A reload runs through the same path with reloading_ set, which leaves
 * out textures that have been unloaded.
 */
#include "engine/assets/AssetLoader.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/assets/PageFile.h"
#include "engine/assets/PngHeader.h"

namespace engine {

namespace fs = std::filesystem;

AssetLoader::AssetLoader(fs::path root) : root_(std::move(root)) {}

void AssetLoader::enqueue(const std::string& folder) { queue_.push_back(folder); }

void AssetLoader::loadQueue(std::function<void(double)> onProgress) {
  onProgress_ = std::move(onProgress);
  auto queued = std::move(queue_);
  queue_.clear();
  // Pages of earlier queues stay in the list, so only the entries from here on still need opening.
  const std::size_t first = pending_.size();
  for (const auto& folder : queued) plan(folder);
  // Opening waits until every folder is planned: a bad map throws before any of these pages starts
  // decoding.
  for (std::size_t i = first; i < pending_.size(); ++i) open(pending_[i]);
  armed_ = true;
}

void AssetLoader::open(PendingPage& pending) {
  // The header's size is checked before anything is decoded.
  const fs::path path = root_ / pending.file;
  int width = 0, height = 0, levels = 1;
  if (PageFile::names(path)) {
    const PageFile header = PageFile::read(path, pending.file);
    width = header.width;
    height = header.height;
    levels = header.levels;
  } else {
    const PngHeader header = PngHeader::read(path, pending.file);
    width = header.width;
    height = header.height;
  }
  pending.page = std::make_shared<TexturePage>(pending.file, path, width, height, nextPageId_++, levels);
  if (ahead_ && wantedAhead(pending)) pending.page->decodeAhead(*ahead_);
}

bool AssetLoader::wantedAhead(const PendingPage& pending) const {
  // A plain picture's texture is named by its file alone, so "ui/half/a.png" and "ui/a.png" both
  // match "a.png". An atlas page is matched through its regions instead, and one listed texture is
  // enough to hold back the whole page.
  const std::string name =
      pending.mapFile.empty() ? fs::path(pending.file).filename().string() : std::string();
  for (const auto& lazy : whenDrawn_) {
    if (lazy == name) return false;
    for (const auto& r : pending.regions)
      if (r.at.name == lazy) return false;
  }
  return true;
}

void AssetLoader::setDensityNeeded(double fraction) {
  light_ = fraction <= kHalfSetServes;
  if (light_ || lightFolders_.empty()) return;
  denseWanted_ = true;
  // While a queue is still loading, the wish is only noted; step() acts on it after the last page.
  if (!armed_) reloadDense();
}

void AssetLoader::reloadDense() {
  denseWanted_ = false;
  reloading_ = true;
  // The list is emptied first because plan() appends to it again if light_ has been set in the
  // meantime.
  const auto folders = std::move(lightFolders_);
  lightFolders_.clear();
  for (const auto& folder : folders) enqueue(folder);
  // The empty callback keeps the reload silent, so the caller hears 1.0 once and no fractions
  // after it.
  loadQueue({});
}

void AssetLoader::plan(const std::string& folder) {
  const fs::path dir = root_ / folder;
  // Joining an empty path adds the trailing slash: "ui" becomes "ui/", ready to be put before a
  // file name.
  const std::string rel = (fs::path(folder) / "").generic_string();
  const bool light = light_ && fs::is_directory(dir / kHalfSet);
  if (light) lightFolders_.push_back(folder);
  if (fs::is_regular_file(dir / AtlasMap::fileName)) {
    planAtlas(folder, rel, light);
    return;
  }
  if (!fs::is_directory(dir)) throw AssetError(rel + ": no such asset folder");
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().extension() == ".png")
      files.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting fixes which picture gets which step and page id.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    // On a reload only the pictures still in use come again.
    if (reloading_ && !textures_.count(f)) {
      // The skipped picture still uses up a step, in which step() finds no page to load and just
      // counts on.
      ++steps_;
      continue;
    }
    PendingPage p;
    p.file = rel + f;
    p.step = steps_++;
    // A picture without a half version loads from the full set, even in a light folder.
    if (light && fs::is_regular_file(dir / kHalfSet / f)) {
      p.fullFile = p.file;
      p.file = rel + kHalfSet + "/" + f;
    }
    pending_.push_back(std::move(p));
  }
}

void AssetLoader::planAtlas(const std::string& folder, const std::string& rel, bool light) {
  const std::string mapFile = rel + AtlasMap::fileName;
  const AtlasMap full = AtlasMap::read(root_ / folder / AtlasMap::fileName, mapFile);
  // Stage sizes come from the full map: 200 pixels at density 2 make 100 units, and the half set's
  // 100 pixels are then drawn at those same 100 units.
  std::map<std::string, std::pair<float, float>> sizes;
  for (const auto& r : full.regions)
    sizes[r.name] = {static_cast<float>(r.w / r.density), static_cast<float>(r.h / r.density)};
  const std::string setRel = light ? rel + kHalfSet + "/" : rel;
  const std::string setMapFile = setRel + AtlasMap::fileName;
  const AtlasMap map = light ? AtlasMap::read(root_ / setMapFile, setMapFile) : full;
  std::vector<PendingPage> pages(map.pages.size());
  // At least one step if there is any page, so that steps - 1 below cannot wrap around.
  const std::size_t steps = std::max(full.pages.size(), std::size_t{pages.empty() ? 0u : 1u});
  for (std::size_t i = 0; i < pages.size(); ++i) {
    pages[i].file = setRel + map.pages[i];
    pages[i].mapFile = setMapFile;
    // Surplus pages share the last step: three half pages against two full ones get steps 0, 1 and
    // 1.
    pages[i].step = steps_ + std::min(i, steps - 1);
  }
  steps_ += steps;
  for (const auto& r : map.regions) {
    const auto size = sizes.find(r.name);
    if (size == sizes.end())
      throw AssetError(setMapFile + ":" + std::to_string(r.line) + ": texture '" + r.name + "' is not in " +
                       mapFile);
    if (reloading_ && !textures_.count(r.name)) continue;
    pages[r.page].regions.push_back({r, size->second.first, size->second.second});
  }
  for (const auto& w : map.whites) pages[w.page].white = w;
  for (auto& p : pages)
    if (!reloading_ || !p.regions.empty()) pending_.push_back(std::move(p));
}

bool AssetLoader::step() {
  if (!armed_) return false;
  announceUpTo(stepsDone_ + 1);
  // Pages were appended in step order, so those of one step lie next to each other. A step whose
  // pages were all left out passes through here without loading.
  for (; next_ < pending_.size() && pending_[next_].step == stepsDone_; ++next_) {
    loadPage(pending_[next_]);
    // From here the page lives as long as a texture of it is known.
    pending_[next_].page.reset();
  }
  if (stepsDone_ < steps_) ++stepsDone_;
  // Also true at once when nothing was queued, so an empty queue still reports 1.0.
  if (stepsDone_ == steps_) {
    // Cleared before the reload, because reloadDense() arms the loader again and the value
    // returned below must show that.
    armed_ = false;
    reloading_ = false;
    report(1.0);
    if (denseWanted_) reloadDense();
  } else {
    report(static_cast<double>(stepsDone_) / static_cast<double>(steps_));
  }
  return armed_;
}

void AssetLoader::announceUpTo(std::size_t step) {
  if (!onComing_ || !ahead_) return;
  // Catches up with pages that loaded before anyone listened: their page pointers are already
  // reset and must not be passed on.
  announced_ = std::max(announced_, next_);
  for (; announced_ < pending_.size() && pending_[announced_].step <= step; ++announced_)
    if (wantedAhead(pending_[announced_])) onComing_(pending_[announced_].page);
}

void AssetLoader::report(double fraction) {
  if (onProgress_) onProgress_(fraction);
}

void AssetLoader::loadPage(const PendingPage& pending) {
  const std::shared_ptr<TexturePage>& page = pending.page;
  // A page decoded ahead is ready by its own step, or this waits for it.
  page->awaitDecode();
  const int pageW = page->width(), pageH = page->height();

  std::shared_ptr<const Texture> any;
  auto add = [&](const std::string& name, SDL_Rect rect, float width, float height) {
    // Creates an empty entry for a new name. A name already known, even from another folder, has
    // its texture overwritten.
    std::shared_ptr<Texture>& tex = textures_[name];
    // A texture loaded again (the full set after the half one) changes in
    // place, under the images that show it.
    if (!tex) tex = std::make_shared<Texture>();
    tex->page = page;
    tex->region = rect;
    tex->width = width;
    tex->height = height;
    tex->name = name;
    any = tex;
  };

  if (pending.mapFile.empty()) {
    // A plain picture is one pixel per stage unit of its full-set file.
    const PngHeader full = pending.fullFile.empty()
                               ? PngHeader{pageW, pageH}
                               : PngHeader::read(root_ / pending.fullFile, pending.fullFile);
    add(fs::path(pending.file).filename().string(), {0, 0, pageW, pageH}, static_cast<float>(full.width),
        static_cast<float>(full.height));
  } else {
    const auto outside = [&](const AtlasRegion& r, const std::string& what) {
      return AssetError(pending.mapFile + ":" + std::to_string(r.line) + ": " + what + " lies outside " +
                        pending.file + " (" + std::to_string(pageW) + "x" + std::to_string(pageH) + ")");
    };
    for (const auto& [r, width, height] : pending.regions) {
      if (!r.fitsIn(pageW, pageH)) throw outside(r, "texture '" + r.name + "'");
      add(r.name, {r.x, r.y, r.w, r.h}, width, height);
    }
    if (const auto& w = pending.white) {
      if (!w->fitsIn(pageW, pageH)) throw outside(*w, "the white block");
      page->white = SDL_Rect{w->x, w->y, w->w, w->h};
    }
  }
  if (logging_)
    std::fprintf(stderr, "assets: loaded %s (%zu/%zu)\n", pending.file.c_str(), stepsDone_ + 1, steps_);
  // The callback gets the last texture added; a page that holds none is not reported.
  if (onPage_ && any && wantedAhead(pending)) onPage_(*any);
}

std::shared_ptr<const Texture> AssetLoader::texture(const std::string& name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second;
}

std::vector<std::string> AssetLoader::names() const {
  std::vector<std::string> out;
  out.reserve(textures_.size());
  for (const auto& [name, tex] : textures_) out.push_back(name);
  return out;
}

void AssetLoader::require(const std::vector<std::string>& wanted) const {
  std::string missing;
  // Collects all the missing names before throwing, so one run shows the whole list.
  for (const auto& name : wanted)
    if (!textures_.count(name)) missing += (missing.empty() ? "" : ", ") + name;
  if (!missing.empty()) throw AssetError("assets: missing textures: " + missing);
}

}  // namespace engine
