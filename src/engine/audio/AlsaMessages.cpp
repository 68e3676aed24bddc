#include "engine/audio/AlsaMessages.h"

#ifdef __linux__
#include <dlfcn.h>
#endif

namespace engine {

#ifdef __linux__
namespace {
extern "C" void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);
}  // namespace

void silenceAlsaMessages() {
  // The same library SDL loads when it tries ALSA; kept loaded so that the
  // handler stays in place.
  static void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(&ignoreAlsaMessage);
}
#else
void silenceAlsaMessages() {}
#endif

}  // namespace engine
