/*
 * Checks how whole and floating-point numbers are written as decimal text. Whole numbers are tried
 * at the ends of the 32-bit range and just past it. Floating-point ones come from a table that
 * covers plain digits, fractions, the exponent form and values that are not numbers, and then from
 * a run of whole seconds.
 */
#include "platform/runtime/NumberText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using platform::FloatToStr;
using platform::IntToStr;

TEST(IntToStr, WritesDecimalWithMinusSign) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(1001), "1001");
  EXPECT_EQ(IntToStr(-3), "-3");
  // The smallest 32-bit number has no positive counterpart in 32 bits, so dropping the sign first
  // would overflow.
  EXPECT_EQ(IntToStr(std::numeric_limits<std::int32_t>::min()), "-2147483648");
  // Widened before one is added, since the sum does not fit 32 bits.
  EXPECT_EQ(IntToStr(std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1), "2147483648");
}

struct FloatCase {
  double value;
  const char* text;
};

class FloatToStrTable : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatToStrTable, GeneralFormat) { EXPECT_EQ(FloatToStr(GetParam().value), GetParam().text); }

// The form is chosen after rounding to 15 digits: 999999999999999.9 has 15 integer digits but
// rounds to 1E15 and takes the exponent. The same rounding turns 0.1 + 0.2, which is slightly more
// than 0.3, into "0.3". Negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(Cases, FloatToStrTable,
                         ::testing::Values(
                             // whole numbers: plain digits
                             FloatCase{17.0, "17"}, FloatCase{5.0, "5"}, FloatCase{34.0, "34"},
                             FloatCase{0.0, "0"}, FloatCase{-0.0, "0"}, FloatCase{-12.0, "-12"},
                             FloatCase{100.0, "100"}, FloatCase{123456789012345.0, "123456789012345"},
                             // fractions: shortest text of up to 15 significant digits
                             FloatCase{0.5, "0.5"}, FloatCase{0.1, "0.1"}, FloatCase{0.3, "0.3"},
                             FloatCase{-2.25, "-2.25"}, FloatCase{17.5, "17.5"},
                             FloatCase{1.0 / 3.0, "0.333333333333333"},
                             FloatCase{2.0 / 3.0, "0.666666666666667"}, FloatCase{0.00001, "0.00001"},
                             FloatCase{0.000123, "0.000123"}, FloatCase{0.1 + 0.2, "0.3"},
                             // exponent form past 15 integer digits and below 0.00001
                             FloatCase{1e15, "1E15"}, FloatCase{1234567890123456.0, "1.23456789012346E15"},
                             FloatCase{999999999999999.9, "1E15"}, FloatCase{-1e300, "-1E300"},
                             FloatCase{0.000001, "1E-6"}, FloatCase{1.5e-7, "1.5E-7"},
                             FloatCase{5e-324, "4.94065645841247E-324"},
                             // not numbers
                             FloatCase{std::numeric_limits<double>::quiet_NaN(), "NAN"},
                             FloatCase{std::numeric_limits<double>::infinity(), "INF"},
                             FloatCase{-std::numeric_limits<double>::infinity(), "-INF"}));

TEST(FloatToStr, EveryWaitOfTheWalkShowsAsPlainSeconds) {
  for (int seconds = 5; seconds <= 34; ++seconds) {
    // Dividing by 1000.0 makes the value floating-point, and it comes out exact: 17000 / 1000.0 is
    // 17 and must show as "17", without a decimal point.
    EXPECT_EQ(FloatToStr((seconds * 1000) / 1000.0), std::to_string(seconds));
  }
}

}  // namespace
