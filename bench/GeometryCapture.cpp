/*
 * Passes geometry calls on to SDL while copying them into a caller's vector, reached through one
 * shared pointer that a capture object sets and clears.
 */
#include "GeometryCapture.h"

extern "C" {
int __real_SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                              int numVertices, const int* indices, int numIndices);

int __wrap_SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                              int numVertices, const int* indices, int numIndices);
}

namespace {
// Not owned: null means no capture is running, and the vector must outlive the capture.
std::vector<skyhop::bench::GeometryCall>* gCapture = nullptr;
}

int __wrap_SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                              int numVertices, const int* indices, int numIndices) {
  if (gCapture) {
    // The vertices are copied but the texture is kept by pointer, so it must still exist at
    // replay.
    gCapture->push_back({texture, {vertices, vertices + numVertices}, {}});
    // Null indices leave the list empty, which replayGeometry turns back into null.
    if (indices) gCapture->back().indices.assign(indices, indices + numIndices);
  }
  return __real_SDL_RenderGeometry(renderer, texture, vertices, numVertices, indices, numIndices);
}

namespace skyhop::bench {

GeometryCapture::GeometryCapture(std::vector<GeometryCall>& into) {
  into.clear();
  gCapture = &into;
}

GeometryCapture::~GeometryCapture() { gCapture = nullptr; }

void replayGeometry(SDL_Renderer* renderer, const std::vector<GeometryCall>& calls) {
  // Calling the real function keeps a replay from appending to the list it walks.
  for (const GeometryCall& c : calls)
    __real_SDL_RenderGeometry(renderer, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                              c.indices.empty() ? nullptr : c.indices.data(),
                              static_cast<int>(c.indices.size()));
}

}  // namespace skyhop::bench
