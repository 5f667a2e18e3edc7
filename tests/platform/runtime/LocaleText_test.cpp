/*
 * Checks that text in a named character set comes out as valid UTF-8, with one U+FFFD for each
 * byte that does not convert. UTF-8 input takes the same way and is thereby repaired. The last
 * test starts in one locale after another, asks which set 8-bit text is in there and converts an
 * address with the answer.
 */
#include "platform/runtime/LocaleText.h"

#include <gtest/gtest.h>

#include <string>

#include "support/StartLocale.h"

namespace {

using platform::EightBitCodeset;
using platform::ToUtf8;
using testing_support::StartedIn;
using testing_support::StartLocale;

// U+FFFD, the replacement character, in UTF-8.
const std::string Fffd = "\xEF\xBF\xBD";

TEST(ToUtf8, ConvertsPolishLettersFromTheWindowsCodePage) {
  const std::string cp1250 = "za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1 \xAF\xD3\xA3\xC6";
  EXPECT_EQ(ToUtf8(cp1250, "CP1250"), "zażółć gęślą jaźń ŻÓŁĆ");
  EXPECT_EQ(ToUtf8("\xB1\xB6\xBC", "ISO-8859-2"), "ąśź");
}

TEST(ToUtf8, BytesThatDoNotConvertBecomeReplacementCharacters) {
  // 0x81 and 0x98 have no character in CP1250.
  EXPECT_EQ(ToUtf8("a\x81"
                   "b\x98\x98",
                   "CP1250"),
            "a" + Fffd + "b" + Fffd + Fffd);
}

// An unknown name is no error: ASCII passes through, and each other byte is replaced.
TEST(ToUtf8, UnknownCharacterSetKeepsAsciiOnly) {
  EXPECT_EQ(ToUtf8("http://x.pl/\xEA", "NO-SUCH-CHARSET"), "http://x.pl/" + Fffd);
}

struct Utf8Case {
  const char* name;
  std::string input;
  std::string output;
};

class InvalidUtf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(InvalidUtf8, EachBadByteIsReplacedAndTheRestKept) {
  EXPECT_EQ(ToUtf8(GetParam().input, "UTF-8"), GetParam().output);
}

// Replacement goes byte by byte, not sequence by sequence: the cut-off E2 82 gives two characters
// and the surrogate ED A0 80 three. After C3 the bracket is kept, because only the lead byte is
// bad.
INSTANTIATE_TEST_SUITE_P(Cases, InvalidUtf8,
                         ::testing::Values(Utf8Case{"valid", "gęś €", "gęś €"},
                                           Utf8Case{"lone_continuation", "a\x80z", "a" + Fffd + "z"},
                                           Utf8Case{"bad_second_byte", "\xC3(", Fffd + "("},
                                           Utf8Case{"cut_off_at_end", "x\xE2\x82", "x" + Fffd + Fffd},
                                           Utf8Case{"overlong_slash", "\xC0\xAF", Fffd + Fffd},
                                           Utf8Case{"surrogate", "\xED\xA0\x80", Fffd + Fffd + Fffd},
                                           Utf8Case{"byte_ff",
                                                    "\xFF"
                                                    "ok",
                                                    Fffd + "ok"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ToUtf8, KeepsNulBytesAndEmptyText) {
  // The length is given because the NUL would otherwise end the text.
  const std::string withNul("a\0b", 3);
  EXPECT_EQ(ToUtf8(withNul, "CP1250"), withNul);
  EXPECT_EQ(ToUtf8("", "CP1250"), "");
}

TEST(ToUtf8, LongTextIsConvertedWhole) {
  const std::string cp1250(3000, '\xEA');  // ę, two bytes each in UTF-8
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    expected += "ę";
  }
  // The 6001 bytes grow to 12003, and the bad one sits in the middle, so the conversion has to
  // make room for more than it was given and carry on after a replacement.
  EXPECT_EQ(ToUtf8(cp1250 + "\x81" + cp1250, "CP1250"), expected + Fffd + expected);
}

// 8-bit text in the locale a program was started in: a Windows-1250 address with Polish
// letters reads right in every locale but a real 8-bit one, whose own letters these bytes
// are there.
class EightBitTextIn : public ::testing::TestWithParam<StartLocale> {};

TEST_P(EightBitTextIn, TheLocalesOwnCharacterSetOrElseWindows1250) {
  // The locale has to be in place before the character set is asked for, and the object is kept
  // until the test ends.
  const StartedIn locale(GetParam());
  if (!locale.Ok()) {
    GTEST_SKIP() << StartedIn::kMissing;
  }
  const std::string address = "http://x.pl/za\xBF\xF3\xB3\xE6-g\xEA\x9Cl\xB9";
  // The sets agree on the letters of "zażółć" and on ę, but not on 9C and B9: Windows-1250 has ś
  // and ą there, ISO-8859-2 a control character and š.
  if (GetParam().polish_8bit) {
    EXPECT_EQ(EightBitCodeset(), "ISO-8859-2");
    EXPECT_EQ(ToUtf8(address, EightBitCodeset().c_str()), "http://x.pl/zażółć-gę\u009Clš");
  } else {
    EXPECT_EQ(EightBitCodeset(), "CP1250");
    EXPECT_EQ(ToUtf8(address, EightBitCodeset().c_str()), "http://x.pl/zażółć-gęślą");
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, EightBitTextIn, ::testing::ValuesIn(testing_support::kStartLocales),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
