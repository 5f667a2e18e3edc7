/*
 * Checks how LoadLinkList turns a list into the global run state: razem sets LastIndex, ostatni
 * sets NextIndex, and the numbered keys of [linki] fill LinkTable. Two tables of cases vary one
 * key at a time, and single tests cover missing keys, long links, a missing file and hand-written
 * formatting. The fixture puts stale values into the globals first, so a zero or an empty slot
 * shows that the load wrote it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "linkstore/LinkStore.h"
#include "tests/linkstore/LinkListFixture.h"

namespace {

using linkstore::LastIndex;
using linkstore::LinkTable;
using linkstore::LoadLinkList;
using linkstore::NextIndex;
using linkstore_tests::LinkListTest;
using linkstore_tests::NumberedLinks;

// One value of razem and what a load makes of it. As links count from 0, a positive last_index of
// 3 goes with 4 links read, but 0 goes with none.
struct Razem {
  std::optional<std::string> text;  // nothing: no such key
  std::int32_t last_index;
  std::size_t links_read;
};

// GoogleTest finds this by argument type and uses it to name the case in a failure message.
void PrintTo(const Razem& c, std::ostream* out) { *out << "razem=" << c.text.value_or("(missing)"); }

class RazemTable : public LinkListTest, public ::testing::WithParamInterface<Razem> {};

TEST_P(RazemTable, DecidesHowManyLinksAreRead) {
  const Razem& c = GetParam();
  // The 1200 links are more than the table's 1001 slots, so razem or the table sets the limit, not
  // the end of the file.
  WriteList("[info]\n" + (c.text ? "razem=" + *c.text + "\n" : "") + "ostatni=2\n" + NumberedLinks(1200));
  LoadLinkList();
  EXPECT_EQ(LastIndex, c.last_index);
  EXPECT_EQ(NextIndex, 2);
  // A wrong count ends the test here, before the loop reports a mismatch for each slot.
  ASSERT_EQ(FilledSlots(), c.links_read);
  for (std::size_t i = 0; i < c.links_read; ++i) {
    EXPECT_EQ(LinkTable[i], "L" + std::to_string(i));
  }
}

// Text that is no number counts as 0, and 0x3 is read as hexadecimal. A negative value stays in
// LastIndex but reads no links; 1001 and 1500 are both limited to 1000, the last slot.
INSTANTIATE_TEST_SUITE_P(Cases, RazemTable,
                         ::testing::Values(Razem{"3", 3, 4}, Razem{"1", 1, 2}, Razem{"0", 0, 0},
                                           Razem{std::nullopt, 0, 0}, Razem{"trzy", 0, 0}, Razem{"-2", -2, 0},
                                           Razem{"0x3", 3, 4}, Razem{"1000", 1000, 1001},
                                           Razem{"1001", 1000, 1001}, Razem{"1500", 1000, 1001}));

// Without text the ostatni line is left out, while an empty text writes the key with no value;
// both give 0.
struct Ostatni {
  std::optional<std::string> text;
  std::int32_t next_index;
};

void PrintTo(const Ostatni& c, std::ostream* out) { *out << "ostatni=" << c.text.value_or("(missing)"); }

class OstatniTable : public LinkListTest, public ::testing::WithParamInterface<Ostatni> {};

TEST_P(OstatniTable, IsTheResumePositionAsWritten) {
  const Ostatni& c = GetParam();
  WriteList("[info]\nrazem=3\n" + (c.text ? "ostatni=" + *c.text + "\n" : "") + NumberedLinks(4));
  LoadLinkList();
  EXPECT_EQ(NextIndex, c.next_index);
}

// The position is not checked against razem=3, so 5000 and -7 come through unchanged. Blanks after
// a bare number are dropped, but a blank inside the quotes makes the value no number.
INSTANTIATE_TEST_SUITE_P(Cases, OstatniTable,
                         ::testing::Values(Ostatni{"2", 2}, Ostatni{"0x10", 16}, Ostatni{"-7", -7},
                                           Ostatni{"5000", 5000}, Ostatni{std::nullopt, 0}, Ostatni{"", 0},
                                           Ostatni{"2 \t", 2}, Ostatni{"\"2 \"", 0}));

TEST_F(LinkListTest, AMissingLinkKeyGivesTheDefaultLink) {
  // razem=3 asks for keys 0 to 3: key 3 is missing and gets the default, and key 4 lies beyond the
  // range.
  WriteList("[info]\nrazem=3\n[linki]\n0=a\n1=b\n2=c\n4=not read\n");
  LoadLinkList();
  EXPECT_EQ(LinkTable[2], "c");
  EXPECT_EQ(LinkTable[3], linkstore::DefaultLink);
  EXPECT_EQ(FilledSlots(), 4U);
  EXPECT_TRUE(linkstore::DefaultLink.starts_with("https://"));
}

TEST_F(LinkListTest, ALinkOfMoreThan2047CharactersIsCut) {
  // The address before the x's has 17 characters, which makes 3000 in all; the cut leaves 2030 of
  // the x's.
  const std::string long_link = "http://127.0.0.1/" + std::string(2983, 'x');
  ASSERT_EQ(long_link.size(), 3000U);
  WriteList("[info]\nrazem=1\n[linki]\n0=" + long_link + "\n1=short\n");
  LoadLinkList();
  EXPECT_EQ(LinkTable[0], long_link.substr(0, 2047));
  EXPECT_EQ(LinkTable[1], "short");
}

TEST_F(LinkListTest, NoFileMeansAnEmptyList) {
  LoadLinkList();
  EXPECT_EQ(LastIndex, 0);
  EXPECT_EQ(NextIndex, 0);
  EXPECT_EQ(FilledSlots(), 0U);
  EXPECT_EQ(linkstore::WaitSpread, 30) << "loading leaves the wait spread alone";
}

TEST_F(LinkListTest, ReadsAHandWrittenWindowsFile) {
  // Section and key names match in any case, blanks around names and values are dropped, and so
  // are the quotes around a link. A semicolon starts a comment at the start of a line but belongs
  // to the link in key 2.
  WriteList(
      "\xEF\xBB\xBF; moje strony\r\n\r\n[INFO]\r\n Razem = 2 \r\nOstatni=1\r\n\r\n[Linki]\r\n"
      "0 = http://127.0.0.1/a \r\n1=\"http://127.0.0.1/b\"\r\n2=http://127.0.0.1/c?x=1;y=2\r\n");
  LoadLinkList();
  EXPECT_EQ(LastIndex, 2);
  EXPECT_EQ(NextIndex, 1);
  EXPECT_EQ(LinkTable[0], "http://127.0.0.1/a");
  EXPECT_EQ(LinkTable[1], "http://127.0.0.1/b");
  EXPECT_EQ(LinkTable[2], "http://127.0.0.1/c?x=1;y=2");
}

TEST_F(LinkListTest, LinkListPathIsBesideTheExecutable) {
  EXPECT_EQ(linkstore::LinkListPath(),
            (std::filesystem::canonical("/proc/self/exe").parent_path() / "linki.ini").string());
}

}  // namespace
