/*
 * Checks how INI text is looked up: which line answers for a section and key, and what is stripped
 * from its value. Most rules are rows of a text, a section, a key and the expected value, run by
 * one test that builds a reader for each row. The tests at the end ask one reader several times,
 * since it indexes sections as they are asked for, and cover equal hashes and a moved reader.
 */
#include "platform/inifile/IniReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

using platform::IniReader;

struct Lookup {
  const char* name;
  std::string text;
  const char* section;
  const char* key;
  // No value means the key was not found; an empty string means it was found with nothing after
  // the equals sign.
  std::optional<std::string> expected;
};

class IniRules : public ::testing::TestWithParam<Lookup> {};

TEST_P(IniRules, FindsTheValueAsUsersExpect) {
  const Lookup& c = GetParam();
  EXPECT_EQ(IniReader(c.text).Value(c.section, c.key), c.expected);
}

std::string NameOf(const ::testing::TestParamInfo<Lookup>& info) { return info.param.name; }
void PrintTo(const Lookup& c, std::ostream* out) { *out << c.name; }

const std::optional<std::string> Missing;

// Blanks around names and the case of names do not matter, but the whole name must match: razem2
// is not razem. Text after a header's closing bracket is dropped, and a header without that
// bracket still opens its section. A key above the first header belongs to no section.
INSTANTIATE_TEST_SUITE_P(
    Names, IniRules,
    ::testing::Values(Lookup{"SectionCase", "[INFO]\nrazem=3\n", "info", "razem", "3"},
                      Lookup{"KeyCase", "[info]\nRaZeM=3\n", "info", "razem", "3"},
                      Lookup{"BlanksAroundNames", " \t[ \tinfo\t ] \n \t razem \t=3\n", "info", "razem", "3"},
                      Lookup{"TextAfterHeaderIgnored", "[info] razem=9\nrazem=3\n", "info", "razem", "3"},
                      Lookup{"HeaderWithoutClose", "[info\nrazem=3\n", "info", "razem", "3"},
                      Lookup{"KeyBeforeAnySection", "razem=3\n[info]\n", "info", "razem", Missing},
                      Lookup{"OtherSection", "[linki]\nrazem=3\n", "info", "razem", Missing},
                      Lookup{"MissingKey", "[info]\nostatni=3\n", "info", "razem", Missing},
                      Lookup{"EmptyText", "", "info", "razem", Missing},
                      Lookup{"SimilarName", "[info]\nrazem2=3\n", "info", "razem", Missing}),
    NameOf);

// A value is cut at its first NUL, then loses its outer blanks, then one matching pair of quotes.
// So "x" in quotes followed by NUL and y gives x; with the quotes first, the y at the end would
// hide the pair. A lone quote is no pair and stays. Texts with a NUL pass their length, since the
// constructor would otherwise stop at it.
INSTANTIATE_TEST_SUITE_P(
    Values, IniRules,
    ::testing::Values(Lookup{"BlanksAroundValue", "[s]\nk= \t a b \t \n", "s", "k", "a b"},
                      Lookup{"DoubleQuotes", "[s]\nk=\" a b \"\n", "s", "k", " a b "},
                      Lookup{"SingleQuotes", "[s]\nk = 'x' \n", "s", "k", "x"},
                      Lookup{"EmptyQuotes", "[s]\nk=\"\"\n", "s", "k", ""},
                      Lookup{"UnmatchedQuotes", "[s]\nk=\"x'\n", "s", "k", "\"x'"},
                      Lookup{"LoneQuote", "[s]\nk=\"\n", "s", "k", "\""},
                      Lookup{"QuoteOnOneSide", "[s]\nk=\"x\n", "s", "k", "\"x"},
                      Lookup{"EmptyValue", "[s]\nk=\n", "s", "k", ""},
                      Lookup{"EqualsInValue", "[s]\nk=a=b\n", "s", "k", "a=b"},
                      Lookup{"NoInlineComment", "[s]\nk=1 ; note\n", "s", "k", "1 ; note"},
                      Lookup{"CommentLineIsNoKey", "[s]\n;k=1\n", "s", "k", Missing},
                      Lookup{"LineWithoutEqualsIgnored", "[s]\nk\nk=2\n", "s", "k", "2"},
                      Lookup{"ValueEndsAtNul", std::string("[s]\nk=a\0b\n", 9), "s", "k", "a"},
                      Lookup{"BlanksBeforeNulDropped", std::string("[s]\nk= a \0 b\n", 12), "s", "k", "a"},
                      Lookup{"QuotesBeforeNulRemoved", std::string("[s]\nk=\"x\"\0y\"\n", 11), "s", "k", "x"},
                      Lookup{"NulFirstIsEmpty", std::string("[s]\nk=\0x\n", 8), "s", "k", ""}),
    NameOf);

// A section that appears again is skipped as a whole rather than merged: j, found just in the
// second [s], is missing. The skipping ends at the next header with another name.
INSTANTIATE_TEST_SUITE_P(
    Repeats, IniRules,
    ::testing::Values(Lookup{"FirstKeyWins", "[s]\nk=1\nK=2\n", "s", "k", "1"},
                      Lookup{"FirstSectionWins", "[s]\nk=1\n[S]\nk=2\n", "s", "k", "1"},
                      Lookup{"RepeatedSectionNotRead", "[s]\nk=1\n[t]\n[s]\nj=3\n", "s", "j", Missing},
                      Lookup{"SectionAfterRepeatRead", "[s]\n[s]\n[t]\nk=4\n", "t", "k", "4"}),
    NameOf);

// CR, LF and CRLF each end a line, even mixed in one text. A byte order mark is dropped at the
// very start; further on it is part of its line, so a marked [s] is no header and k=1 stays in
// [t].
INSTANTIATE_TEST_SUITE_P(
    LineEnds, IniRules,
    ::testing::Values(Lookup{"Crlf", "[s]\r\nk=1\r\nj=2\r\n", "s", "j", "2"},
                      Lookup{"Lf", "[s]\nk=1\nj=2\n", "s", "j", "2"},
                      Lookup{"Cr", "[s]\rk=1\rj=2\r", "s", "k", "1"},
                      Lookup{"Mixed", "[s]\rk=1\r\nj=2\n", "s", "j", "2"},
                      Lookup{"NoFinalLineEnd", "[s]\nk=1", "s", "k", "1"},
                      Lookup{"ByteOrderMark", "\xEF\xBB\xBF[s]\r\nk=1\r\n", "s", "k", "1"},
                      Lookup{"MarkNotAtStart", "[t]\n\xEF\xBB\xBF[s]\nk=1\n", "s", "k", Missing},
                      Lookup{"MarkBeforeAKeyIsPartOfItsName", "[s]\n\xEF\xBB\xBFk=1\n", "s", "k", Missing}),
    NameOf);

TEST(IniReader, GivesTheWholeValueAndIndexesOnlyTheSectionsAskedFor) {
  const std::string long_value(3000, 'a');
  const IniReader reader("[s]\nlong=" + long_value + "\n[t]\nk=1\n[s]\nk=2\n[t]\nk=3\n");
  // The reader returns all 3000 characters; the limit of 2047 shows up in TIniFile's ReadString,
  // not here.
  EXPECT_EQ(reader.Value("s", "long"), long_value);
  EXPECT_EQ(reader.Value("s", "k"), std::nullopt) << "a repeated section is not read";
  EXPECT_EQ(reader.Value("T", "k"), "1");
  EXPECT_EQ(reader.Value("t", "K"), "1") << "asked again under another case";
  // Asked twice, so that a section remembered as absent is covered as well as one looked for the
  // first time.
  EXPECT_EQ(reader.Value("u", "k"), std::nullopt);
  EXPECT_EQ(reader.Value("u", "k"), std::nullopt);
}

TEST(IniReader, NamesThatShareAHashAreToldApart) {
  const auto hash32 = [](std::string_view name) {
    // The cast keeps the low 32 bits, the part two names must share to collide in the index.
    return static_cast<std::uint32_t>(platform::ini::NameHash{}(name));
  };
  // If the hash function changes, this stops the test, which would otherwise pass without a
  // collision; a new pair of names is then needed.
  ASSERT_EQ(hash32("xpuqxuo9"), hash32("kd204x97"))
      << "the index keeps 32 bits of the hash; these two share them";
  const IniReader both("[s]\nkd204x97=drugi\nxpuqxuo9=pierwszy\nKD204X97=trzeci\n");
  EXPECT_EQ(both.Value("s", "xpuqxuo9"), "pierwszy");
  // The third line repeats the key in capitals, so three entries share one hash and the first with
  // the right name must answer.
  EXPECT_EQ(both.Value("s", "KD204X97"), "drugi");
  const IniReader one("[s]\nxpuqxuo9=1\n");
  // With a single entry under that hash, a lookup that trusted the hash alone would return 1.
  EXPECT_EQ(one.Value("s", "kd204x97"), std::nullopt);
}

TEST(IniReader, KeepsAnsweringAfterItMoves) {
  // Short texts live inside the string object itself; the reader must not point into a
  // string that moved.
  IniReader first("[s]\nk=1\n");
  // The text is 8 bytes, short enough to sit inside the string object in the common standard
  // libraries.
  const IniReader moved = std::move(first);
  EXPECT_EQ(moved.Value("s", "k"), "1");
}

}  // namespace
