#pragma once

#include <stdexcept>
#include <string>

namespace sfxgen {

// A fault in a recipe; `line` is 1-based, 0 when it concerns the whole file.
class RecipeError : public std::runtime_error {
 public:
  RecipeError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

}  // namespace sfxgen
