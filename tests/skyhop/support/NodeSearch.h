#pragma once

#include "engine/core/Node.h"

namespace skyhop::test {

// The first object of type T in the subtree of `root`, or null.
template <typename T>
T* findIn(engine::Node& root) {
  if (auto* t = dynamic_cast<T*>(&root)) return t;
  for (const auto& c : root.children())
    if (T* t = findIn<T>(*c)) return t;
  return nullptr;
}

}  // namespace skyhop::test
