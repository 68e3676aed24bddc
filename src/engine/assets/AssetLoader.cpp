#include "engine/assets/AssetLoader.h"

#include <SDL_image.h>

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
    for (const auto& folder : queued) plan(folder);
    armed_ = true;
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
    for (const auto& f : files) pending_.push_back({rel + f, {}, {}});
}

bool AssetLoader::step() {
    if (!armed_) return false;
    if (next_ < pending_.size()) loadPage(pending_[next_++]);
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
    PngHeader::read(root_ / pending.file, pending.file);
    SDL_Surface* raw = IMG_Load((root_ / pending.file).string().c_str());
    if (!raw) throw AssetError(pending.file + ": cannot load: " + IMG_GetError());
    // One pixel format for every page, whatever the file held.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) throw AssetError(pending.file + ": cannot convert: " + SDL_GetError());
    auto page = std::make_shared<TexturePage>(pending.file, rgba, nextPageId_++);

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
        add(fs::path(pending.file).filename().string(), {0, 0, rgba->w, rgba->h}, 1.0);
    } else {
        for (const auto& r : pending.regions) {
            if (!r.fitsIn(rgba->w, rgba->h))
                throw AssetError(pending.mapFile + ":" + std::to_string(r.line) + ": texture '" + r.name +
                                 "' lies outside " + pending.file + " (" + std::to_string(rgba->w) + "x" +
                                 std::to_string(rgba->h) + ")");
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
