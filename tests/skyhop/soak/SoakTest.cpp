#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "AllocationCounter.h"
#include "SoakPlayer.h"

namespace skyhop::test {
namespace {

long envOr(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// SKYHOP_SOAK_FLIGHTS sets how many (a long soak runs thousands), and
// SKYHOP_SOAK_SEED where the random finger starts.
TEST(Soak, EveryFlightEndsAndItsFieldsStayFinite) {
  const long flights = envOr("SKYHOP_SOAK_FLIGHTS", 6);
  const auto seed = static_cast<uint64_t>(envOr("SKYHOP_SOAK_SEED", 1));
  SoakPlayer player("soak_" + std::to_string(seed), seed);
  std::mt19937_64 lengths(seed);
  for (long i = 0; i < flights; ++i) {
    player.flight(std::uniform_int_distribution<int>(0, 900)(lengths));
    ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "flight " << i << " of seed " << seed;
  }
  EXPECT_GT(player.gameOvers + player.resets, 0);
  std::printf("soak seed %llu: %d flights, %lld frames, %d gameOver, %d reset, longest end %d frames\n",
              static_cast<unsigned long long>(seed), player.flights, static_cast<long long>(player.frames),
              player.gameOvers, player.resets, player.maxFramesToEnd);
}

// Hundreds of game screens built and destroyed leave the heap as it was once
// the caches (glyphs, sound lengths, the storage record) are warm.
TEST(Soak, MemoryDoesNotGrowOverResets) {
  const long resets = envOr("SKYHOP_SOAK_RESETS", 300);
  SoakPlayer player("soak_memory", 11);
  for (int i = 0; i < 30; ++i) player.shortFlight(20);
  const size_t warm = engine::test::liveHeapBytes();
  for (long i = 0; i < resets; ++i) {
    player.shortFlight(20);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
  }
  const size_t after = engine::test::liveHeapBytes();
  std::printf("live heap after 30 resets: %zu bytes; after %ld more: %zu bytes\n", warm, resets, after);
  EXPECT_LE(after, warm + 16 * 1024) << "the heap grew by " << (after - warm) << " bytes over " << resets
                                     << " resets";
}

}  // namespace
}  // namespace skyhop::test
