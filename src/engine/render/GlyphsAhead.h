#pragma once

#include <SDL_ttf.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/TextStyle.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/GlyphCache.h"

namespace engine {

// The pixel size of the cache text of `em` pixels is drawn from.
int textPixelSize(double em);

// The cache a text style's glyphs go in at one scale: its face, its pixel
// size and the letters it is made with.
struct RungLetters {
  int face, px;
  const std::string* letters;
};
// Every style's rung at `scale`, in the styles' order; sizes under a pixel
// have none.
std::vector<RungLetters> rungsOf(const FontLibrary& fonts, const TextStyles& styles, double scale);

// The rungs' glyphs rasterised on a thread of its own, so that start-up goes
// on meanwhile; the atlas takes them in on the main thread. The fonts are
// opened here, on the caller's thread (FreeType opens faces one at a time),
// and belong to the thread until wait() returns; the caller then takes them.
class GlyphsAhead {
 public:
  struct Rung {
    int face, px;
    TTF_Font* font;  // null once taken
    std::unordered_map<uint32_t, GlyphBitmap> glyphs;
  };

  GlyphsAhead(const FontLibrary& fonts, const TextStyles& styles, uint64_t revision, double scale);
  ~GlyphsAhead();
  GlyphsAhead(const GlyphsAhead&) = delete;
  GlyphsAhead& operator=(const GlyphsAhead&) = delete;

  bool madeFor(uint64_t revision, double scale) const { return revision == revision_ && scale == scale_; }
  // Waits for the thread; the rungs are then the caller's.
  std::vector<Rung>& wait();

 private:
  // Stops the thread at its next glyph and waits for it.
  void cancel();
  // Which rung each style's letters go in; the letters are copied, as the
  // styles may change meanwhile.
  struct Work {
    size_t rung;
    std::string letters;
  };
  void run();

  uint64_t revision_;
  double scale_;
  std::vector<Rung> rungs_;
  std::vector<Work> work_;
  std::atomic<bool> cancelled_{false};
  std::thread thread_;
};

}  // namespace engine
