#pragma once

#include <cstddef>

namespace engine::test {

// A test binary that compiles AllocationCounter.cpp replaces the global
// allocation functions to keep these counts.

// operator new calls on this thread so far.
long allocations();

// Bytes handed out by operator new and not yet given back, on all threads.
std::size_t liveHeapBytes();

}  // namespace engine::test
