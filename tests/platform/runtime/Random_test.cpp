#include "platform/runtime/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

namespace {

TEST(Random, DrawsStayInRange) {
  platform::TRandom random;
  random.Randomize();
  for (const std::int32_t n : {1, 2, 7, 30, std::numeric_limits<std::int32_t>::max()}) {
    for (int i = 0; i < 2000; ++i) {
      const auto r = random.Random(n);
      ASSERT_GE(r, 0) << "n=" << n;
      ASSERT_LT(r, n) << "n=" << n;
    }
  }
}

TEST(Random, NonPositiveRangeGivesZero) {
  platform::TRandom random;
  random.Randomize();
  for (const std::int32_t n : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
    EXPECT_EQ(random.Random(n), 0) << "n=" << n;
  }
}

// The visit step reseeds before every draw, so the draws right after a reseed must
// still be uniform: a coarse clock or a weak seed would pile them onto few values.
TEST(Random, DrawsRightAfterEachReseedAreUniform) {
  constexpr int Values = 30;
  constexpr int Draws = 15000;
  platform::TRandom random;
  std::array<int, Values> counts{};
  for (int i = 0; i < Draws; ++i) {
    random.Randomize();
    ++counts.at(static_cast<std::size_t>(random.Random(Values)));
  }
  constexpr double Expected = static_cast<double>(Draws) / Values;
  double chiSquare = 0;
  for (const int count : counts) {
    chiSquare += (count - Expected) * (count - Expected) / Expected;
  }
  // 29 degrees of freedom: a fair generator exceeds 90 with a probability of about 4e-8.
  EXPECT_LT(chiSquare, 90.0);
}

TEST(Random, ReseedingChangesTheSequence) {
  platform::TRandom first;
  platform::TRandom second;
  first.Randomize();
  second.Randomize();
  int same = 0;
  for (int i = 0; i < 16; ++i) {
    same += first.Random(1 << 30) == second.Random(1 << 30) ? 1 : 0;
  }
  EXPECT_LT(same, 16);
}

}  // namespace
