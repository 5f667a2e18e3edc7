/*
 * Checks the conversion of text to a signed 32-bit integer, where text that is no number gives
 * back the caller's default. Three tables of text and expected result feed one parameterised test,
 * which passes the same default for every row; a separate test varies the default.
 */
#include "platform/runtime/StrToInt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace {

using platform::StrToIntDef;

// No row with a valid number expects 777, so a conversion that wrongly falls back to the default
// fails its row.
constexpr std::int32_t Default = 777;

struct Conversion {
  std::string_view text;
  std::int32_t expected;
};

// GoogleTest finds this by argument-dependent lookup and names a failing row with it, as in "12"
// -> 12.
void PrintTo(const Conversion& c, std::ostream* out) { *out << '"' << c.text << "\" -> " << c.expected; }

class StrToIntDefTable : public ::testing::TestWithParam<Conversion> {};

TEST_P(StrToIntDefTable, ConvertsOrGivesTheDefault) {
  EXPECT_EQ(StrToIntDef(GetParam().text, Default), GetParam().expected);
}

// Leading spaces and zeros do not count towards the range: 23 digits that come to 42 still
// convert.
INSTANTIATE_TEST_SUITE_P(Decimal, StrToIntDefTable,
                         ::testing::Values(Conversion{"12", 12}, Conversion{"0", 0}, Conversion{"-0", 0},
                                           Conversion{"+7", 7}, Conversion{"-3", -3}, Conversion{"007", 7},
                                           Conversion{"   12", 12}, Conversion{"2147483647", 2147483647},
                                           Conversion{"-2147483648", INT32_MIN},
                                           Conversion{"00000000000000000000042", 42}));

// Hexadecimal digits fill the 32 bits as a pattern, so $FFFFFFFF is -1. A minus then negates that:
// -$FFFFFFFF gives 1, while -$80000000 stays INT32_MIN, whose negation does not fit.
INSTANTIATE_TEST_SUITE_P(Hexadecimal, StrToIntDefTable,
                         ::testing::Values(Conversion{"$C", 12}, Conversion{"0x0C", 12},
                                           Conversion{"0X0c", 12}, Conversion{"xC", 12}, Conversion{"Xc", 12},
                                           Conversion{"+0xC", 12}, Conversion{"-$10", -16},
                                           Conversion{"-x10", -16}, Conversion{"  $ff", 255},
                                           Conversion{"$FFFFFFFF", -1}, Conversion{"$7FFFFFFF", 2147483647},
                                           Conversion{"$80000000", INT32_MIN},
                                           Conversion{"-$80000000", INT32_MIN}, Conversion{"-$FFFFFFFF", 1},
                                           Conversion{"$00000000FFFFFFFF", -1},
                                           Conversion{"$aBcDeF", 0xABCDEF}));

// Only leading spaces are skipped, not tabs or trailing blanks. The explicit length 2 keeps the
// NUL in the view; without it the text would be a valid "1".
INSTANTIATE_TEST_SUITE_P(
    NotANumber, StrToIntDefTable,
    ::testing::Values(Conversion{"", Default}, Conversion{"abc", Default}, Conversion{"12 ", Default},
                      Conversion{"12\t", Default}, Conversion{"\t12", Default}, Conversion{"1 2", Default},
                      Conversion{"12a", Default}, Conversion{"2147483648", Default},
                      Conversion{"-2147483649", Default}, Conversion{"99999999999999999999", Default},
                      Conversion{"-", Default}, Conversion{"+", Default}, Conversion{"--1", Default},
                      Conversion{"+-1", Default}, Conversion{"- 1", Default}, Conversion{"$", Default},
                      Conversion{"0x", Default}, Conversion{"x", Default}, Conversion{"$G", Default},
                      Conversion{"$1FFFFFFFF", Default}, Conversion{"$$1", Default},
                      Conversion{"0x$1", Default}, Conversion{"1.5", Default}, Conversion{"1e3", Default},
                      Conversion{std::string_view("1\0", 2), Default}, Conversion{"   ", Default}));

TEST(StrToIntDef, GivesTheCallersDefault) {
  EXPECT_EQ(StrToIntDef("abc", 0), 0);
  EXPECT_EQ(StrToIntDef("", -5), -5);
}

}  // namespace
