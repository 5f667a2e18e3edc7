/*
 * Checks the editing of INI text in memory: one value is set and the bytes around it must stay as
 * they were. The rows share one test, which sets ostatni in [info] to 4, compares the whole
 * result, and reads it back through IniReader so that writer and reader agree on which key counts.
 * Three groups of rows cover a key that exists, a missing key and a missing section. The last
 * tests use other arguments and texts in UTF-16.
 */
#include "platform/inifile/IniEdit.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/inifile/IniReader.h"

namespace {

using platform::WithIniValue;

struct Edit {
  const char* name;
  std::string before;
  std::string after;  // with ostatni in [info] set to 4
};

class SettingOstatni : public ::testing::TestWithParam<Edit> {};

TEST_P(SettingOstatni, ChangesOnlyWhatItMust) {
  const std::string result = WithIniValue(GetParam().before, "info", "ostatni", "4");
  EXPECT_EQ(result, GetParam().after);
  // An exact match alone would not show that the edited line is the one a reader picks, for
  // instance among repeated keys.
  EXPECT_EQ(platform::IniReader(result).Value("info", "ostatni"), "4")
      << "the reader must see what was written";
}

// GoogleTest accepts just letters, digits and underscores in these names, and they must differ
// within a group.
std::string NameOf(const ::testing::TestParamInfo<Edit>& info) { return info.param.name; }
void PrintTo(const Edit& c, std::ostream* out) { *out << c.name; }

// Only the value is exchanged: blanks around it, the key's case and the line ends stay. Quotes
// count as part of the value, so "7" in quotes becomes a bare 4. A blank value gets the 4 right
// after the equals sign, with its two blanks left behind it.
INSTANTIATE_TEST_SUITE_P(
    ExistingKey, SettingOstatni,
    ::testing::Values(
        Edit{"KeepsBlanksCaseAndLineEnds",
             "; moje\r\n[Info]\r\nRazem = 3 \r\nOSTATNI =\t7 \r\n[linki]\r\n0=x\r\n",
             "; moje\r\n[Info]\r\nRazem = 3 \r\nOSTATNI =\t4 \r\n[linki]\r\n0=x\r\n"},
        Edit{"LongerValue", "[info]\nostatni=1000\nrazem=2000\n", "[info]\nostatni=4\nrazem=2000\n"},
        Edit{"QuotedValue", "[info]\nostatni=\"7\"\n", "[info]\nostatni=4\n"},
        Edit{"EmptyValue", "[info]\nostatni=\n", "[info]\nostatni=4\n"},
        Edit{"BlankValue", "[info]\nostatni=  \n", "[info]\nostatni=4  \n"},
        Edit{"NoFinalLineEnd", "[info]\nostatni=7", "[info]\nostatni=4"},
        Edit{"ByteOrderMark", "\xEF\xBB\xBF[info]\r\nostatni=7\r\n", "\xEF\xBB\xBF[info]\r\nostatni=4\r\n"},
        Edit{"FirstOfRepeatedKeys", "[info]\nostatni=1\nostatni=2\n", "[info]\nostatni=4\nostatni=2\n"},
        Edit{"FirstOfRepeatedSections", "[info]\nostatni=1\n[INFO]\nostatni=2\n",
             "[info]\nostatni=4\n[INFO]\nostatni=2\n"},
        Edit{"CrLineEnds", "[info]\rostatni=7\rrazem=9\r", "[info]\rostatni=4\rrazem=9\r"}),
    NameOf);

// The new line goes after the section's last line that is not blank, so blank lines before the
// next header stay where they are. It takes the line end of the line above: after razem=1 with
// CRLF it gets CRLF, though the text's first line end is CR. If that last line has no end, one is
// put before the new key and none after it.
INSTANTIATE_TEST_SUITE_P(
    MissingKey, SettingOstatni,
    ::testing::Values(
        Edit{"AfterLastLineOfSection", "[info]\r\nrazem=3\r\n\r\n[linki]\r\n0=a\r\n",
             "[info]\r\nrazem=3\r\nostatni=4\r\n\r\n[linki]\r\n0=a\r\n"},
        Edit{"EmptySection", "[info]\n[linki]\n", "[info]\nostatni=4\n[linki]\n"},
        Edit{"SectionAtEndWithoutLineEnd", "[info]\r\nrazem=3", "[info]\r\nrazem=3\r\nostatni=4"},
        Edit{"BlankLinesAtEndStay", "[info]\nrazem=3\n\n\n", "[info]\nrazem=3\nostatni=4\n\n\n"},
        Edit{"IntoFirstOfRepeatedSections", "[info]\nrazem=1\n[x]\n[info]\nostatni=9\n",
             "[info]\nrazem=1\nostatni=4\n[x]\n[info]\nostatni=9\n"},
        Edit{"CommentIsNoKey", "[info]\n;ostatni=1\n", "[info]\n;ostatni=1\nostatni=4\n"},
        Edit{"KeyBeforeAnySectionIsNoKey", "ostatni=1\n[info]\n", "ostatni=1\n[info]\nostatni=4\n"},
        Edit{"MixedLineEndsKeepTheBlankLine", "a\r[info]\nrazem=1\r\n\n[linki]\n",
             "a\r[info]\nrazem=1\r\nostatni=4\r\n\n[linki]\n"}),
    NameOf);

// The section is added at the end of the text with the line ends already in use, or LF if there
// are none. A last line without an end is closed first, or the header would join it: [linki]
// becomes [linki], [info], ostatni=4, each on its own line.
INSTANTIATE_TEST_SUITE_P(
    MissingSection, SettingOstatni,
    ::testing::Values(Edit{"AtEndInCrlf", "[linki]\r\n0=a\r\n", "[linki]\r\n0=a\r\n[info]\r\nostatni=4\r\n"},
                      Edit{"AtEndInCr", "[linki]\r0=a\r", "[linki]\r0=a\r[info]\rostatni=4\r"},
                      Edit{"AfterLastLineWithoutEnd", "[linki]\n0=a", "[linki]\n0=a\n[info]\nostatni=4\n"},
                      Edit{"NoLineEndAtAll", "[linki]", "[linki]\n[info]\nostatni=4\n"},
                      Edit{"EmptyText", "", "[info]\nostatni=4\n"},
                      Edit{"OnlyByteOrderMark", "\xEF\xBB\xBF", "\xEF\xBB\xBF[info]\nostatni=4\n"}),
    NameOf);

TEST(WithIniValue, WritesNegativeNumbersAndOtherSectionsAsGiven) {
  EXPECT_EQ(WithIniValue("[info]\nostatni=0\n", "info", "ostatni", "-3"), "[info]\nostatni=-3\n");
  EXPECT_EQ(WithIniValue("[a]\nk=1\n[b]\nk=2\n", "b", "k", "5"), "[a]\nk=1\n[b]\nk=5\n");
}

}  // namespace

namespace {

using namespace std::string_literals;

// The literals are split before digits because \0 followed by 7 would be read as one octal escape,
// and the s suffix keeps the zero bytes that a plain literal would lose. The value grows from one
// two-byte unit to two, and the stray last byte must still come last.
TEST(WithIniValueInFile, EditsUtf16InItsByteOrderUpToAnOddLastByte) {
  // "[info]\rostatni=7" with no line end after the value, then a stray byte.
  const std::string little =
      "\xFF\xFE[\0i\0n\0f\0o\0]\0\r\0o\0s\0t\0a\0t\0n\0i\0=\0"
      "7\0"s +
      "\x05";
  EXPECT_EQ(platform::WithIniValueInFile(little, "info", "ostatni", "12"),
            "\xFF\xFE[\0i\0n\0f\0o\0]\0\r\0o\0s\0t\0a\0t\0n\0i\0=\0"
            "1\0"
            "2\0"s +
                "\x05");
  // Only the mark: the section and key are added with LF line ends.
  EXPECT_EQ(platform::WithIniValueInFile("\xFE\xFF", "info", "ostatni", "3"),
            "\xFE\xFF\0[\0i\0n\0f\0o\0]\0\n\0o\0s\0t\0a\0t\0n\0i\0=\0"
            "3\0\n"s);
  // A text without a UTF-16 mark is edited as plain bytes by the same call.
  EXPECT_EQ(platform::WithIniValueInFile("[info]\nostatni=1\n", "info", "ostatni", "3"),
            "[info]\nostatni=3\n");
}

}  // namespace
