// Damaged or hostile link lists load quickly, with sane values, and never reach outside
// the link table.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "linkstore/LinkStore.h"
#include "tests/linkstore/LinkListFixture.h"

namespace {

using linkstore::LastIndex;
using linkstore::LinkTable;
using linkstore::LoadLinkList;
using linkstore::NextIndex;

constexpr auto Quickly = std::chrono::seconds(5);  // generous for a sanitizer build on 2 cores

class HostileList : public linkstore_tests::LinkListTest {
 protected:
  // Loads the list and checks what must hold for any file.
  static void LoadSanely() {
    // The steady clock does not jump when the system time is set, so the measured time is the
    // load's own.
    const auto start = std::chrono::steady_clock::now();
    LoadLinkList();
    EXPECT_LT(std::chrono::steady_clock::now() - start, Quickly);
    EXPECT_LE(LastIndex, 1000);
    const std::size_t filled = FilledSlots();
    // Indices start at 0, so a LastIndex of 2 means three filled slots, while 0 or less means
    // none. FilledSlots stops at the first empty slot, so this holds only for lists in which no
    // link that is read has an empty value.
    EXPECT_EQ(filled, LastIndex > 0 ? static_cast<std::size_t>(LastIndex) + 1 : 0U);
    for (const auto& link : LinkTable) {
      EXPECT_LE(link.size(), 2047U);
    }
  }
};

TEST_F(HostileList, BinaryBytesLoadAndTheWriteKeepsThem) {
  const std::string junk = linkstore_tests::RandomBytes(1 << 20);
  WriteList(junk);
  LoadSanely();
  NextIndex = 0;
  LastIndex = 0;
  linkstore::StorePosition();
  const std::string after = ReadList();
  ASSERT_GE(after.size(), junk.size());
  EXPECT_EQ(after.substr(0, junk.size()), junk) << "every byte of the file must survive";
}

TEST_F(HostileList, NulBytesInsideLinesAndValues) {
  using namespace std::string_literals;
  // The s suffix keeps the NULs; as a plain char pointer the text would end at the first one. A
  // NUL after [info] does not stop the header from being recognised.
  WriteList("[info]\0garbage\nrazem=2\0\nostatni=1\n[linki]\n0=a\0b\n\0\0\0\n1= b\0\0 \n2=c\n"s);
  LoadSanely();
  EXPECT_EQ(LastIndex, 2) << "a value ends at its first NUL";
  EXPECT_EQ(NextIndex, 1);
  EXPECT_EQ(LinkTable[0], "a");
  EXPECT_EQ(LinkTable[1], "b");
  EXPECT_EQ(LinkTable[2], "c");
}

TEST_F(HostileList, AHundredMegabyteLine) {
  std::string text = "[info]\nrazem=1\n[linki]\n0=";
  text.append(100U << 20, 'a');
  text += "\n1=b\n";
  WriteList(text);
  text = {};
  LoadSanely();
  // The long value is cut to 2047 characters, and the rest of its line is skipped, so key 1 is
  // still found.
  EXPECT_EQ(LinkTable[0], std::string(2047, 'a'));
  EXPECT_EQ(LinkTable[1], "b");
}

TEST_F(HostileList, HugeRazemReadsEverySlotOnce) {
  // razem is the largest 32-bit integer, where adding 1 for the slot count would overflow unless
  // it is limited to 1000 first. ostatni is the smallest one and is kept as it is.
  WriteList("[info]\nrazem=2147483647\nostatni=-2147483648\n[linki]\n7=siedem\n");
  LoadSanely();
  EXPECT_EQ(LastIndex, 1000);
  EXPECT_EQ(NextIndex, INT32_MIN);
  EXPECT_EQ(LinkTable[7], "siedem");
  EXPECT_EQ(LinkTable[1000], linkstore::DefaultLink);
}

TEST_F(HostileList, NoLineEndsIsOneHeaderLine) {
  // With no line end the whole text belongs to the [info] line, so neither key exists and both
  // indices become 0 in place of the fixture's 12345.
  WriteList("[info]razem=3ostatni=2[linki]0=a1=b2=c3=d");
  LoadSanely();
  EXPECT_EQ(LastIndex, 0);
  EXPECT_EQ(NextIndex, 0);
}

TEST_F(HostileList, ManyLinesOfJunkAroundAValidList) {
  std::string text = "[info]\rrazem=3\r";
  for (int i = 0; i < 200000; ++i) {
    // Each round adds five lines ended by a lone CR, a million in all, between razem and the
    // links.
    text += "=\r[\r]\r;\r\t\r";
  }
  text += "[linki]\r0=a\r3=d\r";
  WriteList(text);
  LoadSanely();
  // Keys 1 and 2 are missing and get the default link, so the four slots LoadSanely expects are
  // filled.
  EXPECT_EQ(LastIndex, 3);
  EXPECT_EQ(LinkTable[0], "a");
  EXPECT_EQ(LinkTable[3], "d");
}

}  // namespace
