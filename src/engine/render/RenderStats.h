#pragma once

namespace engine {

// What the last frame cost, for tests and the frame-time overlay.
struct RenderStats {
  int geometryCalls = 0;  // SDL_RenderGeometry calls
  int quads = 0;          // images, rectangles, glyphs and underlines drawn
  int uploads = 0;        // textures created or updated
};

}  // namespace engine
