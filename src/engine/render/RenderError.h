#pragma once

#include <stdexcept>

namespace engine {

// A renderer that cannot be created, a font file that is missing, a screenshot
// that cannot be written. The message names the file or the SDL error.
class RenderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
