#include "engine/display/Image.h"

#include "engine/assets/Texture.h"

namespace engine {

Image::Image(std::shared_ptr<const Texture> texture) : Node(Kind::Image) { setTexture(std::move(texture)); }

void Image::setTexture(std::shared_ptr<const Texture> t) {
  texture_ = std::move(t);
  w_ = texture_ ? texture_->width : 0;
  h_ = texture_ ? texture_->height : 0;
}

void Image::dispose() {
  Node::dispose();
  // The texture is shared and stays loaded; only this image's hold goes.
  texture_.reset();
}

}  // namespace engine
