// Lists saved by Windows editors: in the Windows code page, or in UTF-16 with a byte-order
// mark; each is read as the UTF-8 the browser takes and stored back in its own encoding.
#include <gtest/gtest.h>

#include <string>

#include "linkstore/LinkStore.h"
#include "support/LocaleScope.h"
#include "support/StartLocale.h"
#include "tests/linkstore/LinkListFixture.h"

namespace {

using linkstore::LastIndex;
using linkstore::LinkTable;
using linkstore::LoadLinkList;
using linkstore::NextIndex;
using linkstore::StorePosition;
using linkstore_tests::LinkListTest;
using testing_support::LocaleScope;
using testing_support::StartedIn;
using testing_support::StartLocale;
using namespace std::string_view_literals;
using namespace std::string_literals;

class EncodedList : public LinkListTest {
 protected:
  LocaleScope locale_{"C.UTF-8"};  // a desktop's locale
};

// As Notepad saves it in the Windows code page for Polish: CRLF, a comment, letters with
// diacritics in the addresses.
const std::string kWindows1250List =
    "; Strony do obejrzenia \xAF\xF3\xB3w\r\n[info]\r\nrazem=2\r\nostatni=1\r\n\r\n[linki]\r\n"
    "0=https://pl.wikipedia.org/wiki/\xA3\xF3"
    "d\x9F\r\n"
    "1=http://127.0.0.1/za\xBF\xF3\xB3\xE6-g\xEA\x9Cl\xB9\r\n"
    "2=www.\xBF\xF3\xB3w.pl/\x8Cwinouj\x9C\x63ie\r\n";

TEST_F(EncodedList, AWindows1250ListReadsAsUtf8AndKeepsItsBytes) {
  ASSERT_TRUE(locale_.Ok());
  WriteList(kWindows1250List);
  LoadLinkList();
  EXPECT_EQ(LastIndex, 2);
  EXPECT_EQ(NextIndex, 1);
  EXPECT_EQ(LinkTable[0], "https://pl.wikipedia.org/wiki/Łódź");
  EXPECT_EQ(LinkTable[1], "http://127.0.0.1/zażółć-gęślą");
  EXPECT_EQ(LinkTable[2], "www.żółw.pl/Świnoujście");
  NextIndex = 2;
  LastIndex = 9;
  StorePosition();
  std::string expected = kWindows1250List;
  expected.replace(expected.find("ostatni=1"), 9, "ostatni=2");
  EXPECT_EQ(ReadList(), expected);
}

TEST_F(EncodedList, OneByteThatIsNoUtf8MakesTheWholeFileWindows1250) {
  ASSERT_TRUE(locale_.Ok());
  // Link 0 is UTF-8 "ł"; link 1 is "ł" in Windows-1250, so the file is no UTF-8.
  WriteList("[info]\nrazem=1\n[linki]\n0=http://x.pl/\xC5\x82\n1=http://y.pl/\xB3\n");
  LoadLinkList();
  EXPECT_EQ(LinkTable[0], "http://x.pl/Ĺ‚");
  EXPECT_EQ(LinkTable[1], "http://y.pl/ł");
}

// Started from an autostart entry or a kiosk session with LANG unset or C, as on a desktop:
// only a real 8-bit locale reads the list in its own character set.
class ListInLocale : public LinkListTest, public ::testing::WithParamInterface<StartLocale> {
 protected:
  void SetUp() override {
    if (!locale_.Ok()) {
      GTEST_SKIP() << StartedIn::kMissing;
    }
  }

 private:
  StartedIn locale_{GetParam()};
};

TEST_P(ListInLocale, AWindows1250ListIsWindows1250ButInAReal8BitLocale) {
  WriteList(kWindows1250List);
  LoadLinkList();
  if (GetParam().polish_8bit) {
    EXPECT_EQ(LinkTable[1], "http://127.0.0.1/zażółć-gę\u009Clš") << "the bytes of ISO-8859-2's own letters";
  } else {
    EXPECT_EQ(LinkTable[0], "https://pl.wikipedia.org/wiki/Łódź");
    EXPECT_EQ(LinkTable[1], "http://127.0.0.1/zażółć-gęślą");
    EXPECT_EQ(LinkTable[2], "www.żółw.pl/Świnoujście");
  }
}

TEST_P(ListInLocale, AUtf8ListIsUtf8WhateverTheLocale) {
  WriteList("\xEF\xBB\xBF[info]\nrazem=1\n[linki]\n0=http://x.pl/Łódź\n1=http://y.pl/\n");
  LoadLinkList();
  EXPECT_EQ(LinkTable[0], "http://x.pl/Łódź");
}

INSTANTIATE_TEST_SUITE_P(Locales, ListInLocale, ::testing::ValuesIn(testing_support::kStartLocales),
                         [](const auto& info) { return std::string(info.param.name); });

// UTF-16 bytes of text given as UTF-16 code units, in either byte order.
std::string Utf16(std::u16string_view units, bool big_endian) {
  std::string bytes;
  for (const char16_t unit : units) {
    const auto high = static_cast<char>(unit >> 8U);
    const auto low = static_cast<char>(unit & 0xFFU);
    bytes += big_endian ? high : low;
    bytes += big_endian ? low : high;
  }
  return bytes;
}

class Utf16List : public EncodedList, public ::testing::WithParamInterface<bool> {
 protected:
  [[nodiscard]] static std::string Bytes(std::u16string_view units) { return Utf16(units, GetParam()); }
};

const std::u16string kHandWritten16 =
    u"\uFEFF; Lista zapisana w Notatniku\r\n[info]\r\nrazem=2\r\nostatni=0\r\n\r\n[linki]\r\n"
    u"0=https://pl.wikipedia.org/wiki/\u0141\u00F3d\u017A\r\n1=\"http://127.0.0.1/b\"\r\n"
    u"2=http://127.0.0.1/\U0001F600\r\n[inne]\r\nrazem=9\r\n";

// Saved with the byte-order mark or without (as some tools write UTF-16, told then by the
// NUL byte beside most of its characters): the same list, walked and stored alike.
TEST_P(Utf16List, IsWalkedAndStoredInItsOwnEncodingWithTheMarkOrWithout) {
  for (const std::u16string& text : {kHandWritten16, kHandWritten16.substr(1)}) {
    SCOPED_TRACE(text.starts_with(u'\uFEFF') ? "with the mark" : "without the mark");
    WriteList(Bytes(text));
    LoadLinkList();
    EXPECT_EQ(LastIndex, 2);
    EXPECT_EQ(NextIndex, 0);
    EXPECT_EQ(LinkTable[0], "https://pl.wikipedia.org/wiki/Łódź");
    EXPECT_EQ(LinkTable[1], "http://127.0.0.1/b");
    EXPECT_EQ(LinkTable[2], "http://127.0.0.1/\xF0\x9F\x98\x80");
    NextIndex = 1;
    StorePosition();
    std::u16string expected = text;
    expected.replace(expected.find(u"ostatni=0"), 9, u"ostatni=1");
    EXPECT_EQ(ReadList(), Bytes(expected));
    LoadLinkList();
    EXPECT_EQ(NextIndex, 1);
  }
}

TEST_P(Utf16List, AMissingPositionIsAddedAsUtf16) {
  WriteList(Bytes(u"\uFEFF[info]\r\nrazem=3\r\n[linki]\r\n0=a\r\n"));
  LastIndex = 3;
  NextIndex = 2;
  StorePosition();
  EXPECT_EQ(ReadList(), Bytes(u"\uFEFF[info]\r\nrazem=3\r\nostatni=2\r\n[linki]\r\n0=a\r\n"));
}

TEST_P(Utf16List, UnitsThatAreNoTextAndAnOddLastByteSurviveTheStore) {
  // A lone surrogate in a comment and one in a link, and a stray byte at the end.
  const std::string before =
      Bytes(u"\uFEFF;\xD800\r\n[info]\r\nrazem=1\r\nostatni=0\r\n[linki]\r\n0=x\xDC00y\r\n1=\0z\r\n"sv) +
      "\x01";
  WriteList(before);
  LoadLinkList();
  EXPECT_EQ(LinkTable[0], "x\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDy");
  EXPECT_EQ(LinkTable[1], "") << "a value ends at its first NUL";
  NextIndex = 0;
  LastIndex = 9;
  StorePosition();
  EXPECT_EQ(ReadList(), before) << "ostatni=0 stored again changes no byte";
}

TEST_P(Utf16List, WithoutAByteOrderMarkGetsAMissingPositionInUtf16) {
  const std::string before = Bytes(u"[linki]\r\n0=http://127.0.0.1/a\r\n");
  WriteList(before);
  LoadLinkList();
  EXPECT_EQ(LastIndex, 0);
  StorePosition();
  EXPECT_EQ(ReadList(), before + Bytes(u"[info]\r\nostatni=0\r\n"));
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, Utf16List, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "BigEndian" : "LittleEndian"; });

}  // namespace

namespace {

// The first bytes of a PNG image: its signature and its header chunk.
const std::string kPngImage =
    "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0\x1F\xF3\xFF\x61\0\0\0\x01sRGB"s;

struct NotTextCase {
  const char* name;
  std::string bytes;
  bool left_alone;  // or else the position is stored, as in any list
};

void PrintTo(const NotTextCase& c, std::ostream* out) { *out << c.name; }

// What is no text is left as it was, with nothing to resume: a list cannot be read from
// it, and the lines a store adds would damage it; a position line it has is changed in
// place, as in any list. No text has control characters, but a list keeps working with
// the few that text files do have: a NUL (a file system leaves a block of them after a
// crash), the Ctrl+Z old editors end a file with, tabs, form feeds.
const NotTextCase kNotTextCases[] = {
    {"RandomBytes", linkstore_tests::RandomBytes(4096), true},
    {"PngImage", kPngImage, true},
    {"ListWithAnEscapeAndNoPosition", "[info]\nrazem=1\n; \x1B[1mpogrubione\x1B[0m\n", true},
    {"ListWithAnEscapeAndItsPosition", "[info]\nrazem=1\nostatni=0\n; \x1B[1mpogrubione\x1B[0m\n", false},
    {"ListWithNulTail", "[info]\nrazem=1\nostatni=0\n[linki]\n0=a\n1=b\n"s + std::string(512, '\0'), false},
    {"ListEndingInCtrlZ",
     "[info]\r\nrazem=1\r\nostatni=0\r\n[linki]\r\n0=\xB3\xF3"
     "d\x9F\r\n\x1A",
     false},
    {"ListWithTabsAndFormFeeds", "[info]\f\n\trazem=1\n\tostatni=0\n;\v\f\n", false},
};

class NotTextList : public EncodedList, public ::testing::WithParamInterface<NotTextCase> {};

TEST_P(NotTextList, IsLeftAsItWasAndTheStoreSaysSo) {
  const NotTextCase& c = GetParam();
  WriteList(c.bytes);
  LoadLinkList();
  NextIndex = 1;
  LastIndex = 9;
  testing::internal::CaptureStderr();
  StorePosition();
  const std::string said = testing::internal::GetCapturedStderr();
  if (c.left_alone) {
    EXPECT_EQ(ReadList(), c.bytes);
    EXPECT_EQ(said, "Project1: " + linkstore::LinkListPath() +
                        " is no text file the position could be stored in; it is left as it was.\n");
  } else {
    LoadLinkList();
    EXPECT_EQ(NextIndex, 1) << "the position was not stored";
    EXPECT_EQ(said, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Files, NotTextList, ::testing::ValuesIn(kNotTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
