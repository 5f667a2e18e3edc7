/*
 * Checks the functions that tell a text's encoding, convert between UTF-16 and UTF-8, recognise
 * well-formed UTF-8 and cut text by characters. The conversions are tested in both byte orders
 * from one table of little-endian bytes, and then with generated units that must survive the way
 * to UTF-8 and back. Much of the data is malformed on purpose, because damaged text has to keep
 * its units through a conversion too.
 */
#include "platform/inifile/TextEncoding.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using platform::TextEncoding;

TEST(EncodingOf, IsToldByTheByteOrderMark) {
  EXPECT_EQ(platform::EncodingOf("\xFF\xFE[\0"), TextEncoding::Utf16Le);
  EXPECT_EQ(platform::EncodingOf("\xFE\xFF\0["), TextEncoding::Utf16Be);
  // The UTF-8 mark leaves the text 8-bit. A UTF-16 mark needs both of its bytes: FF or FE without
  // the other one decides nothing.
  EXPECT_EQ(platform::EncodingOf("\xEF\xBB\xBF[info]"), TextEncoding::EightBit);
  EXPECT_EQ(platform::EncodingOf("\xFF"), TextEncoding::EightBit);
  EXPECT_EQ(platform::EncodingOf("\xFE[info]"), TextEncoding::EightBit);
  EXPECT_EQ(platform::EncodingOf(""), TextEncoding::EightBit);
}

TEST(EncodingOf, IsToldWithoutAMarkByANulBesideMostCharacters) {
  using namespace std::string_literals;
  struct Case {
    std::string bytes;
    TextEncoding encoding;
  };
  // A unit counts when exactly one of its two bytes is NUL: the second for little endian, the
  // first for big endian. More than half of the units must count for the same order. The UTF-32
  // bytes reach 2 of 4 and the NUL tail 1 of 39, so both stay 8-bit.
  const Case cases[] = {
      {"[\0i\0]\0\x42\x01"s, TextEncoding::Utf16Le},        // "[i]ł": three units of four
      {"\0[\0i\0]\x01\x42"s, TextEncoding::Utf16Be},        // the same, big endian
      {"\0[\0i\0]\0\n\x01"s, TextEncoding::Utf16Be},        // an odd last byte is no unit
      {"\0[\0i\x01\x42\x01\x42"s, TextEncoding::EightBit},  // half the units, not more
      {"a\0\0\0b\0\0\0"s, TextEncoding::EightBit},          // UTF-32: a NUL beside a NUL is no character
      {"[info]\nrazem=1\n"s + std::string(64, '\0'), TextEncoding::EightBit},  // a NUL tail
      {"[info]\0garbage\n"s, TextEncoding::EightBit},
  };
  for (const auto& [bytes, encoding] : cases) {
    // PrintToString escapes the NULs and other unprintable bytes, which would be unreadable in a
    // failure message.
    EXPECT_EQ(platform::EncodingOf(bytes), encoding) << testing::PrintToString(bytes);
  }
}

struct Utf16Case {
  const char* name;
  std::string little_endian;  // the big-endian bytes are these with each pair swapped
  std::string utf8;
};

// Works on its own copy and leaves an odd last byte where it is: the bytes a, NUL, b become NUL,
// a, b.
std::string Swapped(std::string bytes) {
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::swap(bytes[i], bytes[i + 1]);
  }
  return bytes;
}

class Utf16Text : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16Text, ReadsAsUtf8AndGoesBackUnitForUnit) {
  const Utf16Case& c = GetParam();
  for (const auto order : {TextEncoding::Utf16Le, TextEncoding::Utf16Be}) {
    const std::string bytes = order == TextEncoding::Utf16Le ? c.little_endian : Swapped(c.little_endian);
    EXPECT_EQ(platform::Utf8FromUtf16(bytes, order), c.utf8);
    // The length is rounded down to whole units, as an odd last byte is dropped on the way to
    // UTF-8 and can't come back: 3 bytes give 2.
    EXPECT_EQ(platform::Utf16FromUtf8(c.utf8, order), bytes.substr(0, bytes.size() / 2 * 2));
  }
}

using namespace std::string_literals;

// A surrogate without its partner is kept as a three-byte sequence of its own, D83D as ED A0 BD,
// so that it can be turned back. After two leads and a trail, only the second lead forms a pair.
// The byte order mark is converted like any other character, not removed.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16Text,
    ::testing::Values(Utf16Case{"mark_and_ascii", "\xFF\xFE[\0i\0]\0\r\0\n\0"s, "\xEF\xBB\xBF[i]\r\n"},
                      Utf16Case{"polish_letters", "B\x01\xF3\0d\0z\x01"s, "łódź"},
                      Utf16Case{"nul_unit", "a\0\0\0b\0"s, "a\0b"s},
                      Utf16Case{"pair_above_the_basic_plane", "=\0\x3D\xD8\x00\xDE"s, "=\xF0\x9F\x98\x80"},
                      Utf16Case{"lone_lead_at_end", "a\0\x3D\xD8"s, "a\xED\xA0\xBD"},
                      Utf16Case{"lone_trail",
                                "\x00\xDE"
                                "a\0"s,
                                "\xED\xB8\x80"
                                "a"},
                      Utf16Case{"lead_then_no_trail",
                                "\x3D\xD8"
                                "a\0"s,
                                "\xED\xA0\xBD"
                                "a"},
                      Utf16Case{"two_leads_then_trail", "\x3D\xD8\x3D\xD8\x00\xDE"s,
                                "\xED\xA0\xBD\xF0\x9F\x98\x80"},
                      Utf16Case{"odd_last_byte_left_out", "a\0b"s, "a"}, Utf16Case{"empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf16Text, AnyUnitsGoBackAsTheyWere) {
  // The fixed seed makes each run draw the same units, so a failure can be repeated.
  std::mt19937 generator(99);
  // Mostly surrogates, so that pairs, lone halves and their neighbours all come up.
  std::uniform_int_distribution<int> unit(0xD7F0, 0xE010);
  std::uniform_int_distribution<int> any(0, 0xFFFF);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    for (int i = 0; i < 8; ++i) {
      // Every third round draws from all 16-bit values instead, which brings in ordinary
      // characters.
      const int value = round % 3 == 0 ? any(generator) : unit(generator);
      // Low byte first, as little endian needs: D83D is stored as 3D D8.
      bytes += static_cast<char>(value & 0xFF);
      bytes += static_cast<char>(value >> 8);
    }
    ASSERT_EQ(
        platform::Utf16FromUtf8(platform::Utf8FromUtf16(bytes, TextEncoding::Utf16Le), TextEncoding::Utf16Le),
        bytes);
  }
}

TEST(Utf16Text, BytesThatStartNoSequenceBecomeReplacementCharacters) {
  // 80 can only continue a sequence and C3 lacks the byte that should follow it. Each becomes one
  // U+FFFD, stored as FD FF, and the letter before them is untouched.
  EXPECT_EQ(platform::Utf16FromUtf8("a\x80\xC3", TextEncoding::Utf16Le), "a\0\xFD\xFF\xFD\xFF"s);
}

struct Utf8Case {
  const char* name;
  std::string text;
  bool valid;
};

class Utf8Check : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Check, TellsWellFormedUtf8) { EXPECT_EQ(platform::IsUtf8(GetParam().text), GetParam().valid); }

// F4 8F BF BF is U+10FFFF, the last code point, and F4 90 80 80 would be the one after it.
// Surrogates are refused, although Utf8FromUtf16 writes a lone one in that very form, so its
// result need not pass IsUtf8. The bad bytes at offsets 37 and 15 must be found behind a run of
// plain ASCII. Some literals are split because a letter such as d would otherwise be read as part
// of the hex escape before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Check,
    ::testing::Values(
        Utf8Case{"ascii", "[linki]\r\n0=http://x/\r\n", true},
        Utf8Case{"polish", "0=https://pl.wikipedia.org/wiki/Łódź", true},
        Utf8Case{"four_bytes", "\xF0\x9F\x98\x80", true}, Utf8Case{"highest", "\xF4\x8F\xBF\xBF", true},
        Utf8Case{"windows_1250",
                 "0=http://x.pl/\xA3\xF3"
                 "d\x9F",
                 false},
        Utf8Case{"bad_byte_after_long_ascii", std::string(37, 'a') + "\xEA" + std::string(20, 'b'), false},
        Utf8Case{"bad_byte_at_end_of_words", std::string(15, 'a') + "\xB9", false},
        Utf8Case{"overlong_two", "\xC0\xAF", false}, Utf8Case{"overlong_three", "\xE0\x80\x80", false},
        Utf8Case{"surrogate", "\xED\xA0\x80", false}, Utf8Case{"above_10ffff", "\xF4\x90\x80\x80", false},
        Utf8Case{"cut_off", "ab\xE2\x82", false}, Utf8Case{"lone_continuation", "\x80", false},
        Utf8Case{"empty", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FirstCodePoints, CutsAfterWholeCharacters) {
  // The count is of characters, not bytes: these two take four bytes.
  EXPECT_EQ(platform::FirstCodePoints("łódź", 2), "łó");
  EXPECT_EQ(platform::FirstCodePoints("ab", 5), "ab");
  EXPECT_EQ(platform::FirstCodePoints("\xF0\x9F\x98\x80z", 1), "\xF0\x9F\x98\x80");
  // A byte that belongs to no valid sequence counts as one character, so broken text is cut as
  // well and its bytes are kept as they are.
  EXPECT_EQ(platform::FirstCodePoints("\xFF\xFFz", 2), "\xFF\xFF");
  EXPECT_EQ(platform::FirstCodePoints("abc", 0), "");
}

}  // namespace
