#pragma once

#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/display/TextField.h"

namespace engine {
class Image;
}

namespace skyhop {

class SpriteManager;

// Stands in for the flier while it is above the view: an arrow at the top
// edge, the flier's figure under it and its height beside.
class OutArrow : public engine::Node {
 public:
  explicit OutArrow(SpriteManager& sprites);

  // Shows the height text followed by "m".
  void updateTF(const std::string& text);
  const std::string& text() const { return tf_->text(); }

 private:
  std::shared_ptr<engine::Image> arrow_;
  std::shared_ptr<engine::TextField> tf_;
  std::shared_ptr<engine::Image> morv_;
  std::string buffer_;  // reused, so a steady climb allocates nothing
};

}  // namespace skyhop
