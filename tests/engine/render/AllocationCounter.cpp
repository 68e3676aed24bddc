/*
 * Replaces the global operator new and delete so that tests can measure heap use. The new forms
 * all end in allocate, the throwing ones by way of allocateOrThrow, and the delete forms all end
 * in release. Calls are counted per thread and live bytes over all threads, so a test reads a
 * counter before and after the code it measures.
 */
#include "AllocationCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Every form is replaced so that allocation and release always pair up, even
// inside libraries such as the GL driver.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// All in one section, so that a program that asks where an allocation came
// from can step over these frames to the caller.
#define HOOK __attribute__((section("alloc_hooks"), noinline))

namespace {

// Kept per thread so that allocations on other threads do not disturb a test's count.
thread_local long gAllocations = 0;
// Atomic because memory may be taken on one thread and given back on another.
std::atomic<std::size_t> gLive{0};

HOOK void* allocate(std::size_t n, std::size_t align = 0) {
  ++gAllocations;
  // malloc(0) may return null, which would look like a failure; operator new must give a real
  // pointer even for zero bytes.
  if (n == 0) n = 1;
  // aligned_alloc is given a size rounded up to a multiple of the alignment: 100 bytes at 64
  // become 163 / 64 * 64 = 128.
  void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (n + align - 1) / align * align)
                                              : std::malloc(n);
  // Counts the block's usable size, which may exceed n. release subtracts the same measure, so the
  // total balances without storing any size.
  if (p) gLive += malloc_usable_size(p);
  return p;
}

HOOK void* allocateOrThrow(std::size_t n, std::size_t align = 0) {
  if (void* p = allocate(n, align)) return p;
  throw std::bad_alloc();
}

HOOK void release(void* p) {
  if (!p) return;
  // The size must be read before the block is freed.
  gLive -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

long engine::test::allocations() { return gAllocations; }
std::size_t engine::test::liveHeapBytes() { return gLive; }

HOOK void* operator new(std::size_t n) { return allocateOrThrow(n); }
HOOK void* operator new[](std::size_t n) { return allocateOrThrow(n); }
HOOK void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
HOOK void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
HOOK void* operator new(std::size_t n, std::align_val_t a) {
  return allocateOrThrow(n, static_cast<std::size_t>(a));
}
HOOK void* operator new[](std::size_t n, std::align_val_t a) {
  return allocateOrThrow(n, static_cast<std::size_t>(a));
}
HOOK void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocate(n, static_cast<std::size_t>(a));
}
HOOK void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocate(n, static_cast<std::size_t>(a));
}

// The size and alignment arguments can be ignored, since free takes blocks from both malloc and
// aligned_alloc.
HOOK void operator delete(void* p) noexcept { release(p); }
HOOK void operator delete[](void* p) noexcept { release(p); }
HOOK void operator delete(void* p, std::size_t) noexcept { release(p); }
HOOK void operator delete[](void* p, std::size_t) noexcept { release(p); }
HOOK void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
HOOK void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
HOOK void operator delete(void* p, std::align_val_t) noexcept { release(p); }
HOOK void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
HOOK void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
HOOK void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }
HOOK void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }
HOOK void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }
