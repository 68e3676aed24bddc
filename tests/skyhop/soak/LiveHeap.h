#pragma once

#include <cstddef>

namespace skyhop::test {

// Bytes handed out by operator new and not yet given back (this test binary
// replaces the global allocation functions to keep count).
std::size_t liveHeapBytes();

}  // namespace skyhop::test
