#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Node.h"

namespace engine {
class Image;
}

namespace skyhop {

// A small framed portrait for the special roster, anchored at its centre.
class CharIcon : public engine::Node {
 public:
  static constexpr double kSize = 31.25;

  CharIcon(const std::shared_ptr<engine::Image>& portrait, uint32_t colour);
};

}  // namespace skyhop
