/*
 * Rasterises the letters of the text styles on a worker thread. The constructor merges styles with
 * equal face and pixel size into one rung, opens the fonts and starts run(), which fills each
 * rung's glyphs. No lock guards the rungs, so they must be left alone until wait() has joined the
 * thread.
 */
#include "engine/render/GlyphsAhead.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/TextLayout.h"
#include "engine/render/TextRenderer.h"

namespace engine {

int textPixelSize(double em) {
  return std::min(TextRenderer::kMaxPixelSize, static_cast<int>(std::lround(em)));
}

std::vector<RungLetters> rungsOf(const FontLibrary& fonts, const TextStyles& styles, double scale) {
  std::vector<RungLetters> out;
  for (const TextStyle& style : styles) {
    // A size of 0.4 rounds to 0 and is skipped; 0.5 rounds to 1 and is kept.
    const int px = textPixelSize(style.size * scale);
    if (px >= 1) out.push_back({fonts.faceFor(style.font, style.bold), px, &style.letters});
  }
  return out;
}

GlyphsAhead::GlyphsAhead(const FontLibrary& fonts, const TextStyles& styles, uint64_t revision, double scale)
    : revision_(revision), scale_(scale) {
  for (const RungLetters& r : rungsOf(fonts, styles, scale)) {
    const auto known = std::find_if(rungs_.begin(), rungs_.end(),
                                    [&r](const Rung& k) { return k.face == r.face && k.px == r.px; });
    // When no rung matches, the index equals rungs_.size(), the place the push below fills.
    work_.push_back({static_cast<size_t>(known - rungs_.begin()), *r.letters});
    if (known == rungs_.end()) rungs_.push_back({r.face, r.px, nullptr, {}});
  }
  try {
    for (Rung& r : rungs_) r.font = fonts.open(r.face, r.px);
  } catch (...) {
    // The destructor does not run when the constructor throws, so fonts opened so far are closed
    // here.
    for (Rung& r : rungs_)
      if (r.font) TTF_CloseFont(r.font);
    throw;
  }
  static const bool ready = [] {
    // SDL fills in its CPU-feature flags lazily, without a lock; and the
    // glyphs' pixel format, shared by every surface of it, is made here and
    // kept, so that no thread frees it while another reads it.
    SDL_SIMDGetAlignment();
    return SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888) != nullptr;
  }();
  (void)ready;
  // Started last, since run() reads rungs_ and work_ at once.
  thread_ = std::thread([this] { run(); });
}

GlyphsAhead::~GlyphsAhead() {
  cancel();
  // A caller that took a font must have set it to null, or it is closed twice.
  for (Rung& r : rungs_)
    if (r.font) TTF_CloseFont(r.font);
}

void GlyphsAhead::cancel() {
  cancelled_ = true;
  wait();
}

std::vector<GlyphsAhead::Rung>& GlyphsAhead::wait() {
  if (thread_.joinable()) thread_.join();
  return rungs_;
}

void GlyphsAhead::run() {
  for (const Work& w : work_) {
    Rung& rung = rungs_[w.rung];
    const int ascent = TTF_FontAscent(rung.font);
    for (size_t i = 0; i < w.letters.size();) {
      if (cancelled_) return;
      const uint32_t cp = nextCodePoint(w.letters, i);
      const auto [it, added] = rung.glyphs.try_emplace(cp);
      // Letters shared by styles on one rung are rasterised once.
      if (added) rasteriseGlyph(rung.font, ascent, cp, it->second);
    }
  }
}

}  // namespace engine
