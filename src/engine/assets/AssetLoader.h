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
// comes from its file's header (a page file or a PNG); its pixels are decoded
// only when drawn, or, once decodeAhead() is set, on loading threads that
// start with loadQueue().
//
// A folder may also hold its pictures at half the pixel density in a "half"
// subfolder, loaded instead for small windows (see setDensityNeeded). The
// stage size of every texture comes from the full set either way, so which
// set is loaded changes only how sharp a picture is, never where it goes.
class AssetLoader {
 public:
  // Folders are given relative to `root`, and logged that way.
  explicit AssetLoader(std::filesystem::path root);

  void setLogging(bool on) { logging_ = on; }

  // The renderer's alpha mode: pages are decoded for it ahead, in parallel.
  void decodeAhead(AlphaMode mode) { ahead_ = mode; }
  // The page holding this texture is decoded only when first drawn.
  void decodeWhenDrawn(const std::string& name) { whenDrawn_.push_back(name); }
  // Hears each page as it loads, but those decoded when first drawn, with
  // one of its textures: a renderer uploads the page then, so that no frame
  // of play waits for it.
  void whenPageLoaded(std::function<void(const Texture&)> onPage) { onPage_ = std::move(onPage); }
  // Hears each page decoded ahead one step before it loads (the first pages
  // as their step begins): a renderer makes the page's room on the GPU then,
  // while the loading threads still decode it.
  void whenPageComing(std::function<void(const std::shared_ptr<TexturePage>&)> onComing) {
    onComing_ = std::move(onComing);
  }

  // Folders queued from now on load their half set when `fraction`, the
  // share of the full set's pixel density that the window shows, is at most
  // kHalfSetServes. Asking for more later loads the full set of the folders
  // loaded light, into the same textures, once loading has ended.
  void setDensityNeeded(double fraction);
  static constexpr const char* kHalfSet = "half";
  // A window 2% over the half set's size still gets it: no eye tells.
  static constexpr double kHalfSetServes = 0.51;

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
  // Where a texture lies on its page, and its size on the stage.
  struct PlacedRegion {
    AtlasRegion at;
    float width = 0, height = 0;
  };
  struct PendingPage {
    std::string file;                   // relative to root
    std::string mapFile;                // empty for a plain PNG
    std::vector<PlacedRegion> regions;  // empty: the whole image, named by file
    std::optional<AtlasRegion> white;
    std::string fullFile;  // a plain PNG's full-set file, which gives its stage size
    std::shared_ptr<TexturePage> page;
    std::size_t step = 0;  // the step() that loads it
  };

  void plan(const std::string& folder);
  void planAtlas(const std::string& folder, const std::string& rel, bool light);
  void reloadDense();
  void open(PendingPage& pending);
  bool wantedAhead(const PendingPage& pending) const;
  void loadPage(const PendingPage& pending);
  void announceUpTo(std::size_t step);
  void report(double fraction);

  std::filesystem::path root_;
  bool logging_ = false;
  std::optional<AlphaMode> ahead_;
  std::vector<std::string> whenDrawn_;
  bool light_ = false;
  bool denseWanted_ = false;
  bool reloading_ = false;
  std::vector<std::string> lightFolders_;
  std::vector<std::string> queue_;
  std::vector<PendingPage> pending_;
  std::size_t next_ = 0;
  std::size_t announced_ = 0;  // pending pages told of as coming
  // One step per page of a folder's full set, whichever set loads: the
  // frames that loading takes never depend on the window.
  std::size_t steps_ = 0, stepsDone_ = 0;
  bool armed_ = false;
  int nextPageId_ = 0;
  std::function<void(double)> onProgress_;
  std::function<void(const Texture&)> onPage_;
  std::function<void(const std::shared_ptr<TexturePage>&)> onComing_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace engine
