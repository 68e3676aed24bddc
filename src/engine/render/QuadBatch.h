#pragma once

#include <SDL.h>

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/RenderStats.h"

namespace engine {

class SoftwareQuadGrid;

// Collects textured quads and draws each run that shares one SDL_Texture with
// a single SDL_RenderGeometry call. The runs are handed to SDL together at
// flush(), not one by one between the walk's steps: SDL draws at once when
// batching is off (as it is for a named driver), and interleaving the two
// keeps evicting each other's code and data. The buffers only ever grow, so a
// warm frame allocates nothing.
// A frame's vertices are kept until the next frame ends, so that quads which
// come out the same can be copied from the frame before.
class QuadBatch {
 public:
  QuadBatch(SDL_Renderer* renderer, RenderStats& stats);

  // A local rectangle drawn through `m`; `uv` in normalised texture
  // coordinates.
  void add(SDL_Texture* texture, const Matrix& m, const SDL_FRect& local, const SDL_FRect& uv,
           SDL_Color color);
  // Draws everything collected. Due before a texture with queued quads is
  // changed or destroyed, and before the clip rectangle changes.
  void flush();
  // The texture the quads collected last sample.
  SDL_Texture* current() const { return texture_; }

  // Starts a frame: what the one before collected becomes copyable.
  void beginFrame();
  // Where the next quad's vertices go in this frame's.
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  // Draws again `count` vertices the frame before collected from `first`
  // on, `quads` quads as they were added, from `texture`.
  void addFromLastFrame(SDL_Texture* texture, int first, int count, int quads);

 private:
  // The software renderer's triangles must stay small for the texture they
  // sample (see SoftwareQuadGrid); quads off the target are dropped.
  void addSoftware(const Matrix& m, const SDL_FRect& local, const SDL_FRect& uv, SDL_Color color);
  void pushCell(const SoftwareQuadGrid& grid, const Rect& texels, double s0, double t0, double s1, double t1,
                SDL_Color color);
  void push(const Point (&corners)[4], const float (&us)[4], const float (&vs)[4], SDL_Color color);
  // The part of the target that can show anything: the clip rectangle when
  // one is set.
  Rect target() const;

  // Quads [first, first + count) of vertices_ drawn from one texture.
  struct Run {
    SDL_Texture* texture;
    int first, count;
  };
  void endRun();
  void use(SDL_Texture* texture);
  void makeRoom(size_t more);
  void growIndices();

  SDL_Renderer* renderer_;
  RenderStats& stats_;
  std::vector<Run> runs_;
  int runStart_ = 0;  // the first quad of the run in progress
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 1, textureH_ = 1;  // texture_'s size, for the software path
  // SDL's software renderer turns upright quads into rectangle copies with
  // rounded edges, which opens one-pixel seams between tiles that touch.
  bool software_ = false;
  std::vector<SDL_Vertex> vertices_, lastFrame_;
  std::vector<int> indices_;  // the quad pattern, kept longer than needed
};

}  // namespace engine
