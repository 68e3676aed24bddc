#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Node.h"

namespace engine {

struct Texture;

// A picture from an atlas texture, drawn from its top-left corner at its
// size in stage units, multiplied by a tint colour.
class Image : public Node {
 public:
  explicit Image(std::shared_ptr<const Texture> texture);

  const std::shared_ptr<const Texture>& texture() const { return texture_; }
  void setTexture(std::shared_ptr<const Texture> t);
  double textureWidth() const { return w_; }
  double textureHeight() const { return h_; }

  uint32_t color = 0xffffff;  // tint, 0xRRGGBB; white draws the picture as it is
  bool smoothing = true;

  std::optional<Rect> contentRect() const override { return Rect{0, 0, w_, h_}; }
  void dispose() override;

 private:
  std::shared_ptr<const Texture> texture_;
  double w_ = 0, h_ = 0;
};

// A filled rectangle of one colour.
class Quad : public Node {
 public:
  Quad(double w, double h, uint32_t color = 0xffffff) : Node(Kind::Quad), w(w), h(h), color(color) {}
  double w, h;
  uint32_t color;
  std::optional<Rect> contentRect() const override { return Rect{0, 0, w, h}; }
};

}  // namespace engine
