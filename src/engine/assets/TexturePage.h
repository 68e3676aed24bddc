#pragma once

#include <SDL.h>

#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/assets/PageFile.h"
#include "engine/assets/PagePixels.h"

namespace engine {

// One page image. Its size is known from the start; its pixels are decoded
// when first wanted, or ahead on a loading thread, and can be let go once
// the renderer holds them: they are read from the file again if wanted later
// (after a lost device). A page made in code keeps its pixels.
class TexturePage {
 public:
  // A page of a file, not yet decoded, that holds `levels` levels: itself
  // and the half-size ones baked under it.
  TexturePage(std::string file, std::filesystem::path path, int width, int height, int id, int levels = 1);
  // A page made in code; takes ownership of `surface` (RGBA32, straight alpha).
  TexturePage(std::string file, SDL_Surface* surface, int id);
  TexturePage(const TexturePage&) = delete;
  TexturePage& operator=(const TexturePage&) = delete;

  const std::string file;  // as logged and reported, relative to the loader's root
  const int id;
  // An opaque white block, when the page has one: rectangles drawn between
  // its pictures sample it and stay in the same draw call.
  std::optional<SDL_Rect> white;
  int width() const { return width_; }
  int height() const { return height_; }
  // The levels its file holds, the page itself included.
  int levels() const { return levels_; }

  // Decodes the page on a loading thread; pixels() then waits for it.
  void decodeAhead(AlphaMode mode);
  // Waits for a decode started ahead, if any. Throws its AssetError.
  void awaitDecode();

  // The pixels in `mode`, decoded now if not held in that mode. Throws
  // AssetError naming the file when it cannot be read.
  const SDL_Surface& pixels(AlphaMode mode);
  // The half-size levels baked under the pixels in `mode`, largest first,
  // handed over once; none when the page has none.
  std::vector<SurfacePtr> takeLevels(AlphaMode mode);
  // Whether its pixels can come band by band from its file, rather than
  // whole: a page of a page file whose pixels are not held or coming.
  bool streams() const;
  // The bands of levels `firstLevel` to `lastLevel` of its file in `mode`,
  // one at a time, for a renderer to fill its textures from; nothing stays
  // on the CPU. Throws AssetError naming the file.
  void streamLevels(AlphaMode mode, int firstLevel, int lastLevel, const PageFile::BandSink& sink);
  // Lets the decoded pixels go, unless the page was made in code.
  void releasePixels();
  bool holdsPixels() const;

 private:
  void settleAhead();

  const std::filesystem::path path_;  // empty for a page made in code
  int width_, height_;
  int levels_ = 1;
  mutable std::mutex mutex_;
  std::future<PagePixels> ahead_;
  std::future<void> letGo_;  // pixels let go on a loading thread
  PagePixels pixels_;
  SurfacePtr original_;  // a page made in code: its own straight pixels
};

}  // namespace engine
