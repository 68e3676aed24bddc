#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/AtlasMap.h"
#include "engine/assets/Texture.h"

namespace engine {

// Loads folders of atlases (a folder with an atlas.map) or of plain PNGs (each
// file a texture named by its file name, one pixel per stage unit), one page
// per step() so the app keeps drawing frames while it loads. A page's size
// comes from its PNG header; its pixels are decoded only when drawn, or, once
// decodeAhead() is set, on loading threads that start with loadQueue().
class AssetLoader {
 public:
  // Folders are given relative to `root`, and logged that way.
  explicit AssetLoader(std::filesystem::path root);

  void setLogging(bool on) { logging_ = on; }

  // The renderer's alpha mode: pages are decoded for it ahead, in parallel.
  void decodeAhead(AlphaMode mode) { ahead_ = mode; }
  // The page holding this texture is decoded only when first drawn.
  void decodeWhenDrawn(const std::string& name) { whenDrawn_.push_back(name); }

  // Forgets a texture; its page goes once no image shows it.
  void unload(const std::string& name) { textures_.erase(name); }

  void enqueue(const std::string& folder);

  // Reads the maps of the queued folders (throws AssetError on a bad one)
  // and arms step(). `onProgress` hears the loaded fraction after each page,
  // the last report being exactly 1.0, made once.
  void loadQueue(std::function<void(double)> onProgress);

  // Loads the next page. Returns whether pages remain.
  bool step();
  bool loading() const { return armed_; }

  std::shared_ptr<const Texture> texture(const std::string& name) const;
  std::vector<std::string> names() const;

  // Throws one AssetError that lists every name not loaded.
  void require(const std::vector<std::string>& names) const;

 private:
  struct PendingPage {
    std::string file;                  // relative to root
    std::string mapFile;               // empty for a plain PNG
    std::vector<AtlasRegion> regions;  // empty: the whole image, named by file
    std::shared_ptr<TexturePage> page;
  };

  void plan(const std::string& folder);
  void open(PendingPage& pending);
  bool wantedAhead(const PendingPage& pending) const;
  void loadPage(const PendingPage& pending);
  void report(double fraction);

  std::filesystem::path root_;
  bool logging_ = false;
  std::optional<AlphaMode> ahead_;
  std::vector<std::string> whenDrawn_;
  std::vector<std::string> queue_;
  std::vector<PendingPage> pending_;
  std::size_t next_ = 0;
  bool armed_ = false;
  int nextPageId_ = 0;
  std::function<void(double)> onProgress_;
  std::map<std::string, std::shared_ptr<const Texture>> textures_;
};

}  // namespace engine
