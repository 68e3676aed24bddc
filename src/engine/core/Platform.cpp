/*
 * Asks the current runtime's platform; a missing runtime or platform counts as no.
 */
#include "engine/core/Platform.h"

#include "engine/core/Runtime.h"

namespace engine {

bool fewerFlashesAsked() {
  const Platform* p = Runtime::exists() ? Runtime::current().platform : nullptr;
  return p && p->fewerFlashes();
}

}  // namespace engine
