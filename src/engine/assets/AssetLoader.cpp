#include "engine/assets/AssetLoader.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/assets/PngHeader.h"

namespace engine {

namespace fs = std::filesystem;

AssetLoader::AssetLoader(fs::path root) : root_(std::move(root)) {}

void AssetLoader::enqueue(const std::string& folder) { queue_.push_back(folder); }

void AssetLoader::loadQueue(std::function<void(double)> onProgress) {
  onProgress_ = std::move(onProgress);
  auto queued = std::move(queue_);
  queue_.clear();
  const std::size_t first = pending_.size();
  for (const auto& folder : queued) plan(folder);
  for (std::size_t i = first; i < pending_.size(); ++i) open(pending_[i]);
  armed_ = true;
}

void AssetLoader::open(PendingPage& pending) {
  // The header's size is checked before anything is decoded.
  const PngHeader header = PngHeader::read(root_ / pending.file, pending.file);
  pending.page = std::make_shared<TexturePage>(pending.file, root_ / pending.file, header.width,
                                               header.height, nextPageId_++);
  if (ahead_ && wantedAhead(pending)) pending.page->decodeAhead(*ahead_);
}

bool AssetLoader::wantedAhead(const PendingPage& pending) const {
  const std::string name =
      pending.mapFile.empty() ? fs::path(pending.file).filename().string() : std::string();
  for (const auto& lazy : whenDrawn_) {
    if (lazy == name) return false;
    for (const auto& r : pending.regions)
      if (r.name == lazy) return false;
  }
  return true;
}

void AssetLoader::plan(const std::string& folder) {
  const fs::path dir = root_ / folder;
  const fs::path mapPath = dir / AtlasMap::fileName;
  const std::string rel = (fs::path(folder) / "").generic_string();
  if (fs::is_regular_file(mapPath)) {
    const std::string mapFile = rel + AtlasMap::fileName;
    const AtlasMap map = AtlasMap::read(mapPath, mapFile);
    std::vector<PendingPage> pages(map.pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
      pages[i].file = rel + map.pages[i];
      pages[i].mapFile = mapFile;
    }
    for (const auto& r : map.regions) pages[r.page].regions.push_back(r);
    for (auto& p : pages) pending_.push_back(std::move(p));
    return;
  }
  if (!fs::is_directory(dir)) throw AssetError(rel + ": no such asset folder");
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().extension() == ".png")
      files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) pending_.push_back({rel + f, {}, {}, {}});
}

bool AssetLoader::step() {
  if (!armed_) return false;
  if (next_ < pending_.size()) {
    PendingPage& pending = pending_[next_++];
    loadPage(pending);
    // From here the page lives as long as a texture of it is known.
    pending.page.reset();
  }
  if (next_ == pending_.size()) {
    armed_ = false;
    report(1.0);
  } else {
    report(static_cast<double>(next_) / static_cast<double>(pending_.size()));
  }
  return armed_;
}

void AssetLoader::report(double fraction) {
  if (onProgress_) onProgress_(fraction);
}

void AssetLoader::loadPage(const PendingPage& pending) {
  const std::shared_ptr<TexturePage>& page = pending.page;
  // A page decoded ahead is ready by its own step, or this waits for it.
  page->awaitDecode();
  const int pageW = page->width(), pageH = page->height();

  auto add = [&](const std::string& name, SDL_Rect rect, double density) {
    auto tex = std::make_shared<Texture>();
    tex->page = page;
    tex->region = rect;
    tex->width = static_cast<float>(rect.w / density);
    tex->height = static_cast<float>(rect.h / density);
    tex->name = name;
    textures_[name] = std::move(tex);
  };

  if (pending.mapFile.empty()) {
    add(fs::path(pending.file).filename().string(), {0, 0, pageW, pageH}, 1.0);
  } else {
    for (const auto& r : pending.regions) {
      if (!r.fitsIn(pageW, pageH))
        throw AssetError(pending.mapFile + ":" + std::to_string(r.line) + ": texture '" + r.name +
                         "' lies outside " + pending.file + " (" + std::to_string(pageW) + "x" +
                         std::to_string(pageH) + ")");
      add(r.name, {r.x, r.y, r.w, r.h}, r.density);
    }
  }
  if (logging_)
    std::fprintf(stderr, "assets: loaded %s (%zu/%zu)\n", pending.file.c_str(), next_, pending_.size());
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
  for (const auto& name : wanted)
    if (!textures_.count(name)) missing += (missing.empty() ? "" : ", ") + name;
  if (!missing.empty()) throw AssetError("assets: missing textures: " + missing);
}

}  // namespace engine
