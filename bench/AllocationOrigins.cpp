#include "AllocationOrigins.h"

#include <execinfo.h>
#include <link.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>

// The C allocation functions are replaced for the whole process (the
// libraries' calls included) and hand on to the C library's own. Under
// AddressSanitizer the sanitizer owns them: only operator new is counted.
#if defined(__SANITIZE_ADDRESS__)
#define SKYHOP_ORIGINS_OF_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKYHOP_ORIGINS_OF_MALLOC 0
#endif
#endif
#ifndef SKYHOP_ORIGINS_OF_MALLOC
#define SKYHOP_ORIGINS_OF_MALLOC 1
#endif

#if SKYHOP_ORIGINS_OF_MALLOC

#define HOOK __attribute__((section("alloc_hooks"), noinline, used))

// The bounds of every function in that section, the replaced operator new
// included: frames there are stepped over.
extern "C" const char __start_alloc_hooks[];
extern "C" const char __stop_alloc_hooks[];

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
void* __libc_memalign(size_t, size_t);
void* __libc_valloc(size_t);
void* __libc_pvalloc(size_t);
}

namespace {

enum class Origin : uint8_t { PassThrough, Own, Driver };

thread_local bool tCounting = false;
thread_local bool tInside = false;
thread_local bool tPrint = false;
thread_local long tOwn = 0, tDriver = 0;

// SDL's audio thread, counted while on: the mixer's callbacks, the limiter,
// the music's decoding and the completions it queues.
std::atomic<bool> gAudioCounting{false};
std::atomic<long> gAudioOwn{0}, gAudioDriver{0};
std::atomic<bool> gAudioPrint{false};
thread_local bool tAudio = false;  // known to be the audio thread

// SDL names the thread that runs a device's callback "SDLAudioP<n>" (or
// "SDLAudioC<n>" for capture) before the callback first runs.
bool onAudioThread() {
  if (tAudio) return true;
  char name[16] = {};
  prctl(PR_GET_NAME, name, 0, 0, 0);
  tAudio = std::strncmp(name, "SDLAudio", 8) == 0;
  return tAudio;
}

// The loaded objects seen so far, by address range; filled on a miss by
// either counting thread (one at a time), read by both.
struct Module {
  uintptr_t lo, hi;
  Origin origin;
};
Module gModules[256];
std::atomic<int> gModuleCount{0};
std::atomic_flag gModulesFilling = ATOMIC_FLAG_INIT;

bool nameHas(const char* name, const char* part) { return std::strstr(name, part) != nullptr; }

// The runtimes and general helpers pass the question on to their caller;
// the graphics stack is the driver; SDL and all the rest are the game's.
Origin originOfObject(const char* path) {
  if (!path || !*path) return Origin::Own;  // the program itself
  const char* slash = std::strrchr(path, '/');
  const char* name = slash ? slash + 1 : path;
  for (const char* p : {"libc.so", "libstdc++", "libgcc_s", "libm.so", "ld-linux", "libpthread", "libz.so",
                        "libzstd", "libexpat", "libffi", "libelf"})
    if (nameHas(name, p)) return Origin::PassThrough;
  for (const char* p : {"GL",  "EGL",       "gallium", "LLVM",   "dri",     "drm",    "glapi", "gbm",
                        "X11", "xcb",       "Xext",    "Xfixes", "Xrender", "Xrandr", "Xi.so", "Xcursor",
                        "Xss", "xshmfence", "wayland", "vulkan", "nvidia",  "sensors"})
    if (nameHas(name, p)) return Origin::Driver;
  return Origin::Own;
}

struct Search {
  uintptr_t address;
  bool found = false;
  Module module{};
};

int searchObject(dl_phdr_info* info, size_t, void* data) {
  auto* s = static_cast<Search*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    const uintptr_t lo = info->dlpi_addr + ph.p_vaddr;
    if (s->address >= lo && s->address < lo + ph.p_memsz) {
      s->found = true;
      s->module = {lo, lo + ph.p_memsz, originOfObject(info->dlpi_name)};
      return 1;
    }
  }
  return 0;
}

HOOK Origin originOfAddress(uintptr_t a) {
  if (a >= reinterpret_cast<uintptr_t>(__start_alloc_hooks) &&
      a < reinterpret_cast<uintptr_t>(__stop_alloc_hooks))
    return Origin::PassThrough;
  const int known = gModuleCount.load(std::memory_order_acquire);
  for (int i = 0; i < known; ++i)
    if (a >= gModules[i].lo && a < gModules[i].hi) return gModules[i].origin;
  Search s{a};
  dl_iterate_phdr(searchObject, &s);
  if (!s.found) return Origin::Own;
  while (gModulesFilling.test_and_set(std::memory_order_acquire)) {
  }
  const int n = gModuleCount.load(std::memory_order_relaxed);
  if (n < static_cast<int>(std::size(gModules))) {
    gModules[n] = s.module;
    gModuleCount.store(n + 1, std::memory_order_release);
  }
  gModulesFilling.clear(std::memory_order_release);
  return s.module.origin;
}

HOOK void note() {
  if (tInside) return;
  const bool audio = !tCounting && gAudioCounting.load(std::memory_order_relaxed) && onAudioThread();
  if (!tCounting && !audio) return;
  tInside = true;
  void* frames[64];
  const int n = backtrace(frames, 64);
  Origin origin = Origin::Own;
  for (int i = 0; i < n; ++i) {
    // A return address points just past its call.
    const Origin o = originOfAddress(reinterpret_cast<uintptr_t>(frames[i]) - 1);
    if (o != Origin::PassThrough) {
      origin = o;
      break;
    }
  }
  if (audio) {
    (origin == Origin::Driver ? gAudioDriver : gAudioOwn).fetch_add(1, std::memory_order_relaxed);
  } else if (origin == Origin::Driver) {
    ++tDriver;
  } else {
    ++tOwn;
  }
  if (origin != Origin::Driver && (audio ? gAudioPrint.load(std::memory_order_relaxed) : tPrint)) {
    static const char kHead[] = "--- allocation\n", kAudioHead[] = "--- allocation on the audio thread\n";
    if (audio)
      (void)!write(2, kAudioHead, sizeof kAudioHead - 1);
    else
      (void)!write(2, kHead, sizeof kHead - 1);
    backtrace_symbols_fd(frames, n, 2);
  }
  tInside = false;
}

}  // namespace

extern "C" {
HOOK void* malloc(size_t n) {
  note();
  return __libc_malloc(n);
}
HOOK void* calloc(size_t n, size_t size) {
  note();
  return __libc_calloc(n, size);
}
HOOK void* realloc(void* p, size_t n) {
  note();
  return __libc_realloc(p, n);
}
HOOK void free(void* p) { __libc_free(p); }
HOOK void* memalign(size_t align, size_t n) {
  note();
  return __libc_memalign(align, n);
}
HOOK void* aligned_alloc(size_t align, size_t n) {
  note();
  return __libc_memalign(align, n);
}
HOOK int posix_memalign(void** out, size_t align, size_t n) {
  note();
  void* p = __libc_memalign(align, n);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
HOOK void* valloc(size_t n) {
  note();
  return __libc_valloc(n);
}
HOOK void* pvalloc(size_t n) {
  note();
  return __libc_pvalloc(n);
}
}

namespace skyhop::bench {

void countOrigins(bool on) {
  if (on) {
    // The unwinder loads itself on its first use: not in a counted frame.
    void* warm[1];
    backtrace(warm, 1);
  }
  tCounting = on;
}
AllocationOrigins origins() { return {tOwn, tDriver}; }
void printOwnStacks(bool on) { tPrint = on; }

void countAudioOrigins(bool on) { gAudioCounting = on; }
AllocationOrigins audioOrigins() { return {gAudioOwn.load(), gAudioDriver.load()}; }
void printAudioStacks(bool on) { gAudioPrint = on; }

}  // namespace skyhop::bench

#else

#include "engine/render/AllocationCounter.h"

namespace skyhop::bench {

namespace {
thread_local bool tCounting = false;
thread_local long tFrom = 0, tOwn = 0;
}  // namespace

void countOrigins(bool on) {
  if (on == tCounting) return;
  if (on)
    tFrom = engine::test::allocations();
  else
    tOwn += engine::test::allocations() - tFrom;
  tCounting = on;
}
AllocationOrigins origins() { return {tOwn + (tCounting ? engine::test::allocations() - tFrom : 0), 0}; }
void printOwnStacks(bool) {}

// Under AddressSanitizer the audio thread goes uncounted.
void countAudioOrigins(bool) {}
AllocationOrigins audioOrigins() { return {}; }
void printAudioStacks(bool) {}

}  // namespace skyhop::bench

#endif
