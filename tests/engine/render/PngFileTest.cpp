/*
 * Checks both ends of saving a screenshot: a frame of known colour survives the trip through a PNG
 * on disk, and a failed write surfaces as a RenderError.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/HeadlessRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderError.h"

namespace engine {
namespace {

TEST(PngFile, AScreenshotReadsBackAsTheFrame) {
  HeadlessRenderer headless(64, 32);
  SDL_Surface* frame = headless.pixels();
  // Painted straight into the renderer's surface, with no stage drawn, so the expected colour is
  // exact.
  SDL_FillRect(frame, nullptr, SDL_MapRGBA(frame->format, 10, 200, 30, 255));
  const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "png-file-shot.png";
  headless.saveScreenshot(file.string());
  SDL_Surface* back = IMG_Load(file.c_str());
  ASSERT_NE(back, nullptr) << IMG_GetError();
  EXPECT_EQ(back->w, 64);
  EXPECT_EQ(back->h, 32);
  Uint8 r = 0, g = 0, b = 0, a = 0;
  // The loader picks its own channel order, so the first pixel is decoded through the loaded
  // surface's format.
  SDL_GetRGBA(*static_cast<Uint32*>(back->pixels), back->format, &r, &g, &b, &a);
  EXPECT_EQ((std::array<int, 4>{r, g, b, a}), (std::array<int, 4>{10, 200, 30, 255}));
  SDL_FreeSurface(back);
  std::filesystem::remove(file);
}

TEST(PngFile, AScreenshotThatCannotBeWrittenNamesTheFile) {
  HeadlessRenderer headless(16, 16);
  try {
    // On Linux this device opens normally and fails only when written to, so the error must come
    // from the write, not the open.
    headless.saveScreenshot("/dev/full");
    FAIL() << "a screenshot on a full device went unnoticed";
  } catch (const RenderError& e) {
    EXPECT_STREQ(e.what(), "cannot write screenshot /dev/full: No space left on device");
  }
}

}  // namespace
}  // namespace engine
