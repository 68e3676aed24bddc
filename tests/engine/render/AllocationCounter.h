#pragma once

namespace engine::test {

// operator new calls on this thread so far (this test binary replaces the
// global allocation functions to count them).
long allocations();

}  // namespace engine::test
