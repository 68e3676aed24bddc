#pragma once

namespace skyhop::bench {

// Where the heap allocations of one thread come from: the game's own code
// (the engine, the game, and SDL working on their behalf) or the graphics
// driver under SDL. Every operator new and C allocation call is counted once,
// by the first caller on its stack that is not the C or C++ runtime.
struct AllocationOrigins {
  long own = 0;
  long driver = 0;
};

// Counting is on for the calling thread only, between these two calls.
void countOrigins(bool on);
AllocationOrigins origins();

// While on, each allocation of the game's own prints its call stack to
// stderr (raw addresses with their objects, for addr2line).
void printOwnStacks(bool on);

// The same for SDL's audio thread (the mixer's callbacks, the limiter, the
// music's decoding), counted from any thread's call, totals so far.
void countAudioOrigins(bool on);
AllocationOrigins audioOrigins();
void printAudioStacks(bool on);

}  // namespace skyhop::bench
