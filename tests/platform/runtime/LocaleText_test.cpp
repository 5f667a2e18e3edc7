#include "platform/runtime/LocaleText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

using platform::EightBitCodeset;
using platform::ToUtf8;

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
  EXPECT_EQ(ToUtf8(cp1250 + "\x81" + cp1250, "CP1250"), expected + Fffd + expected);
}

// Sets LC_CTYPE for one test and puts the previous one back.
class LocaleTextTest : public ::testing::Test {
 protected:
  void TearDown() override { std::setlocale(LC_CTYPE, saved_.c_str()); }
  static bool Use(const char* locale) { return std::setlocale(LC_CTYPE, locale) != nullptr; }

 private:
  std::string saved_ = std::setlocale(LC_CTYPE, nullptr);
};

TEST_F(LocaleTextTest, EightBitTextIsTheWindowsCodePageInAUtf8Locale) {
  ASSERT_TRUE(Use("C.UTF-8"));
  EXPECT_EQ(EightBitCodeset(), "CP1250");
}

TEST_F(LocaleTextTest, EightBitTextIsTheLocalesOwnCharacterSetOtherwise) {
  ASSERT_TRUE(Use("C"));
  EXPECT_EQ(EightBitCodeset(), "ANSI_X3.4-1968");
  EXPECT_EQ(ToUtf8("www.x.pl/g\xC4\x99", EightBitCodeset().c_str()), "www.x.pl/g" + Fffd + Fffd);
}

}  // namespace
