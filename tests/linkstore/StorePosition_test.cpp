/*
 * Checks that StorePosition writes NextIndex to ostatni in [info] and leaves the other bytes of
 * the list as they were. Tests set LastIndex and NextIndex directly, store, then compare the whole
 * file, so a changed line end, comment or blank fails them. The position is kept while NextIndex
 * is below LastIndex and becomes 0 otherwise. A missing key, section or file is added, and a
 * failed write raises an error with the full path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "linkstore/LinkStore.h"
#include "platform/runtime/Errors.h"
#include "tests/linkstore/LinkListFixture.h"

namespace {

using linkstore::LastIndex;
using linkstore::NextIndex;
using linkstore::StorePosition;
using linkstore_tests::LinkListTest;

// A file as a user keeps it: byte-order mark, comments, blank lines, odd key case, CRLF,
// quotes, a section of its own and a repeated key.
const std::string HandWritten =
    "\xEF\xBB\xBF; moje strony\r\n\r\n[info]\r\nrazem = 9\r\n  Ostatni = 1 \r\n; koniec info\r\n\r\n"
    "[linki]\r\n0=http://127.0.0.1/a\r\n1=\"http://127.0.0.1/b\"\r\nostatni=not this one\r\n"
    "[notatki]\r\ntekst=zostaw\r\n";

// The expected file for a given value. The search is case-sensitive and includes the blank after
// the 1, so it finds the key in [info], not the lower-case one in [linki], and the blanks around
// the value stay.
std::string HandWrittenWith(const std::string& ostatni) {
  std::string text = HandWritten;
  const std::string old = "Ostatni = 1 ";
  return text.replace(text.find(old), old.size(), "Ostatni = " + ostatni + " ");
}

// The two indices before a store and the text expected after it.
struct Position {
  std::int32_t last_index;
  std::int32_t next_index;
  const char* stored;
};

void PrintTo(const Position& c, std::ostream* out) { *out << c.next_index << "/" << c.last_index; }

class StoredPosition : public LinkListTest, public ::testing::WithParamInterface<Position> {};

TEST_P(StoredPosition, ChangesOnlyTheValueOfOstatni) {
  WriteList(HandWritten);
  LastIndex = GetParam().last_index;
  NextIndex = GetParam().next_index;
  StorePosition();
  EXPECT_EQ(ReadList(), HandWrittenWith(GetParam().stored));
}

// With LastIndex 9, position 4 is stored as it is, but 9 and 10 start again at 0. Negative
// positions below LastIndex are kept: -6 is below -5.
INSTANTIATE_TEST_SUITE_P(Cases, StoredPosition,
                         ::testing::Values(Position{9, 4, "4"}, Position{9, 9, "0"}, Position{9, 10, "0"},
                                           Position{0, -3, "-3"}, Position{9, 0, "0"},
                                           Position{1000, 999, "999"}, Position{1000, 1001, "0"},
                                           Position{-5, -6, "-6"}));

TEST_F(LinkListTest, AMissingKeyGoesAtTheEndOfInfo) {
  // The new key belongs after razem, before the blank line that closes the section, and takes the
  // file's CRLF.
  WriteList("[info]\r\nrazem=9\r\n\r\n[linki]\r\n0=a\r\n");
  LastIndex = 9;
  NextIndex = 4;
  StorePosition();
  EXPECT_EQ(ReadList(), "[info]\r\nrazem=9\r\nostatni=4\r\n\r\n[linki]\r\n0=a\r\n");
}

TEST_F(LinkListTest, AMissingSectionGoesAtTheEnd) {
  // The last line has no line end, so one must be added first, or the new header would run on from
  // the link.
  WriteList("[linki]\n0=a");
  LastIndex = 9;
  NextIndex = 4;
  StorePosition();
  EXPECT_EQ(ReadList(), "[linki]\n0=a\n[info]\nostatni=4\n");
}

TEST_F(LinkListTest, AMissingFileIsCreated) {
  LastIndex = 0;
  // -3 is below LastIndex 0, so it is stored unchanged; a position of 0 or more would give 0 here.
  NextIndex = -3;
  StorePosition();
  EXPECT_EQ(ReadList(), "[info]\nostatni=-3\n");
}

TEST_F(LinkListTest, EditsMadeWhileTheProgramRanAreKept) {
  WriteList("[info]\nrazem=2\nostatni=0\n[linki]\n0=a\n1=b\n2=c\n");
  linkstore::LoadLinkList();
  // The file now differs from what was loaded. The store must work on this newer text: writing
  // back the loaded one would lose razem=3 and link 3.
  WriteList("[info]\nrazem=3\nostatni=0\n[linki]\n0=a\n1=b\n2=c\n3=dopisany\n");
  NextIndex = 1;
  StorePosition();
  EXPECT_EQ(ReadList(), "[info]\nrazem=3\nostatni=1\n[linki]\n0=a\n1=b\n2=c\n3=dopisany\n");
}

TEST_F(LinkListTest, AFailedWriteNamesTheFullPath) {
  std::filesystem::create_directory(linkstore::LinkListPath());  // nothing can replace a folder
  LastIndex = 9;
  NextIndex = 4;
  try {
    StorePosition();
    // Without this line the test would pass when StorePosition raises nothing, as the check in the
    // handler would not run.
    ADD_FAILURE() << "no error raised";
  } catch (const platform::EIniFileException& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + linkstore::LinkListPath());
  }
  // The failed store must leave what stood at the path in place.
  EXPECT_TRUE(std::filesystem::is_directory(linkstore::LinkListPath()));
}

}  // namespace
