// Lower case of UTF-8 text that may hold bytes of another encoding, the same in every
// locale the program may start in.
#include "platform/runtime/LetterCase.h"

#include <gtest/gtest.h>

#include <string>

#include "support/StartLocale.h"

namespace {

using platform::FirstCharacterLength;
using platform::LowerCase;

struct CaseCase {
  // Ends the test's name through the generator below, so gtest needs it unique in the suite and
  // made of letters, digits and underscores.
  const char* name;
  // Carries its own length, so a text may contain NUL: nul_kept passes 3, since a bare literal
  // would end after the A.
  std::string text;
  std::string lowered;
};

class LowerCaseOf : public ::testing::TestWithParam<CaseCase> {};

TEST_P(LowerCaseOf, LowersEveryLetterAndKeepsTheRest) {
  EXPECT_EQ(LowerCase(GetParam().text), GetParam().lowered);
}

// Bytes that form no valid UTF-8 must come back unchanged while the ASCII beside them is still
// lowered: in cut_short the A becomes a and the lone C4 stays. Some literals are split after their
// escapes because a hex escape takes in every hex digit that follows, so a B, C or D in the same
// literal would join the number.
INSTANTIATE_TEST_SUITE_P(
    Cases, LowerCaseOf,
    ::testing::Values(CaseCase{"ascii", "Project1.EXE", "project1.exe"},
                      CaseCase{"polish", "ZAŻÓŁĆ GĘŚLĄ JAŹŃ", "zażółć gęślą jaźń"},
                      CaseCase{"greek_and_cyrillic", "ΑΘΗΝΑ МОСКВА", "αθηνα москва"},
                      CaseCase{"shorter_when_lowered", "\u0130\u2C6F", "i\u0250"},  // 2+3 bytes give 1+2
                      CaseCase{"windows_1250_bytes",
                               "\xA3\xF3"
                               "DZ",
                               "\xA3\xF3"
                               "dz"},
                      CaseCase{"cut_short", "A\xC4", "a\xC4"},
                      CaseCase{"overlong_a",
                               "\xC1\x81"
                               "B",
                               "\xC1\x81"
                               "b"},
                      CaseCase{"surrogate",
                               "\xED\xA0\x80"
                               "C",
                               "\xED\xA0\x80"
                               "c"},
                      CaseCase{"past_unicode",
                               "\xF4\x90\x80\x80"
                               "D",
                               "\xF4\x90\x80\x80"
                               "d"},
                      CaseCase{"nul_kept", std::string("A\0B", 3), std::string("a\0b", 3)},
                      CaseCase{"empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

class LowerCaseIn : public ::testing::TestWithParam<testing_support::StartLocale> {};

TEST_P(LowerCaseIn, PolishLettersAreLoweredInEveryStartLocale) {
  // Has to exist before LowerCase is called. A case whose locale is not Ok is skipped rather than
  // failed, so a passing run need not have tried each one.
  const testing_support::StartedIn locale(GetParam());
  if (!locale.Ok()) {
    GTEST_SKIP() << testing_support::StartedIn::kMissing;
  }
  EXPECT_EQ(LowerCase("PRZEGLĄDARKA ŻÓŁW"), "przeglądarka żółw");
}

INSTANTIATE_TEST_SUITE_P(Locales, LowerCaseIn, ::testing::ValuesIn(testing_support::kStartLocales),
                         [](const auto& info) { return std::string(info.param.name); });

struct FirstCase {
  const char* name;
  std::string text;
  // Counted in bytes, not characters.
  std::size_t length;
};

class FirstCharacterOf : public ::testing::TestWithParam<FirstCase> {};

TEST_P(FirstCharacterOf, IsAWholeSequenceOrOneByte) {
  EXPECT_EQ(FirstCharacterLength(GetParam().text), GetParam().length);
}

// The Ł gives 2 though its text is 7 bytes long, and E2 82, the start of a three-byte sequence,
// gives 1 rather than 2.
INSTANTIATE_TEST_SUITE_P(Cases, FirstCharacterOf,
                         ::testing::Values(FirstCase{"ascii", "Ab", 1}, FirstCase{"two_bytes", "Łódź", 2},
                                           FirstCase{"three_bytes", "€x", 3}, FirstCase{"four_bytes", "😀", 4},
                                           FirstCase{"not_utf8", "\xA3\xF3", 1},
                                           FirstCase{"cut_short", "\xE2\x82", 1}, FirstCase{"empty", "", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
