/*
 * Tracks the current runtime in a global; each one restores its predecessor when destroyed, so
 * nested runtimes must end in reverse order.
 */
#include "engine/core/Runtime.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
Runtime* g_current = nullptr;
}

Runtime::Runtime() : previous_(g_current) { g_current = this; }
Runtime::~Runtime() { g_current = previous_; }

Runtime& Runtime::current() {
  if (!g_current) {
    std::fputs("engine: no runtime\n", stderr);
    std::abort();
  }
  return *g_current;
}

bool Runtime::exists() { return g_current != nullptr; }

}  // namespace engine
