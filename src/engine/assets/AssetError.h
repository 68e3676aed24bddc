#pragma once

#include <stdexcept>

namespace engine {

// A missing, unreadable or malformed asset. The message names the file (and
// line), so the app can print it and stop.
class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
