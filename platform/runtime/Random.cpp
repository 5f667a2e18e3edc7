#include "platform/runtime/Random.h"

#include <chrono>

namespace platform {

namespace {

// Spreads clock readings that differ only in their low bits over the whole seed.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30U)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27U)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31U);
}

}  // namespace

TRandom::TRandom() = default;

// Seeds from the nanoseconds of the monotonic high-resolution clock.
void TRandom::Randomize() {
  const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  engine_.seed(static_cast<std::mt19937::result_type>(Mix(ticks)));
}

std::int32_t TRandom::Random(std::int32_t n) {
  if (n <= 0) {
    return 0;
  }
  std::uniform_int_distribution<std::int32_t> below(0, n - 1);
  return below(engine_);
}

}  // namespace platform
