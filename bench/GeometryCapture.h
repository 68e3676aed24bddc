#pragma once

#include <SDL.h>

#include <vector>

namespace skyhop::bench {

// One SDL_RenderGeometry call as the renderer made it.
struct GeometryCall {
  SDL_Texture* texture = nullptr;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

// The bench binary is linked with SDL_RenderGeometry wrapped: while a
// capture runs, every call the engine makes is copied into it (and still
// drawn).
class GeometryCapture {
 public:
  explicit GeometryCapture(std::vector<GeometryCall>& into);
  ~GeometryCapture();
  GeometryCapture(const GeometryCapture&) = delete;
  GeometryCapture& operator=(const GeometryCapture&) = delete;
};

// Draws the captured calls with SDL_RenderGeometry itself, nothing else.
void replayGeometry(SDL_Renderer* renderer, const std::vector<GeometryCall>& calls);

}  // namespace skyhop::bench
