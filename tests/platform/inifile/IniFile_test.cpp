/*
 * Checks how TIniFile reads and writes values, using real files in a scratch folder. The fixture
 * gives each test a path where nothing exists yet; most tests put known bytes there, call TIniFile
 * and then compare either the value returned or the bytes left on disk. An instance keeps what it
 * has read, so several tests build a new TIniFile for each call to see the file as it stands.
 * Where access must be refused, the write runs in a child process and the test judges its report.
 */
#include "platform/inifile/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/runtime/Errors.h"
#include "support/ChildProcess.h"
#include "support/LocaleScope.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::TIniFile;
using testing_support::ReadBytes;
using testing_support::Rights;
using testing_support::RunInChild;
using testing_support::WriteBytes;

class IniFileTest : public ::testing::Test {
 protected:
  testing_support::ScratchFolder folder;
  // Built from the folder, so it has to be declared after it: members are initialised in the order
  // of declaration.
  const std::string file = folder.File("linki.ini");
};

TEST_F(IniFileTest, ReadsIntegersTurningALeadingZeroXIntoADollar) {
  // The keys hex and HEX differ only in case, and the first one wins: hex gives 16, not 1. A
  // prefix with no digits after it, a word and a blank value are no numbers, so they give the
  // caller's default, just as a missing key or section does.
  WriteBytes(file, "[n]\nhex=0x10\nHEX=1\nbare=0x\ndollar=$10\nx=X1f\nneg=-5\nword=abc\nblank= \n");
  const TIniFile ini(file);
  EXPECT_EQ(ini.ReadInteger("n", "hex", -1), 16);
  EXPECT_EQ(ini.ReadInteger("n", "bare", -1), -1);
  EXPECT_EQ(ini.ReadInteger("n", "dollar", -1), 16);
  EXPECT_EQ(ini.ReadInteger("n", "x", -1), 31);
  EXPECT_EQ(ini.ReadInteger("n", "neg", -1), -5);
  EXPECT_EQ(ini.ReadInteger("n", "word", -1), -1);
  EXPECT_EQ(ini.ReadInteger("n", "blank", -1), -1);
  EXPECT_EQ(ini.ReadInteger("n", "missing", 9), 9);
  EXPECT_EQ(ini.ReadInteger("other", "hex", 9), 9);
}

TEST_F(IniFileTest, ReadsStringsOrTheDefault) {
  WriteBytes(file, "[linki]\r\n0=http://a/\r\n1=\r\n2=" + std::string(3000, 'z') + "\r\n");
  const TIniFile ini(file);
  EXPECT_EQ(ini.ReadString("linki", "0", "dflt"), "http://a/");
  EXPECT_EQ(ini.ReadString("linki", "1", "dflt"), "") << "a key with an empty value is not missing";
  // A value of 3000 characters comes back cut to its first 2047, without an error.
  EXPECT_EQ(ini.ReadString("linki", "2", "dflt"), std::string(2047, 'z'));
  EXPECT_EQ(ini.ReadString("linki", "3", "dflt"), "dflt");
}

// The string constructor that takes a count repeats one byte, but "ę" is two bytes in UTF-8 and
// "😀" four, so whole characters are appended here instead.
std::string Repeated(const std::string& character, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += character;
  }
  return text;
}

TEST_F(IniFileTest, ReadsAtMost2047CharactersOfAValueWhateverTheirSize) {
  const testing_support::LocaleScope locale("C.UTF-8");
  // Stops the test at once where the locale can't be set.
  ASSERT_TRUE(locale.Ok());
  // The quotes don't count towards the limit: the result is 2046 times c and then X, 2047
  // characters. Had the opening quote been counted, the X would be lost.
  const std::string quoted = "\"" + std::string(2046, 'c') + "XYZ\"";
  WriteBytes(file, "[s]\nquoted=" + quoted + "\ntwo=" + Repeated("ę", 3000) +
                       "\nfour=" + Repeated("😀", 3000) + "\nexact=" + Repeated("ł", 2047) + "\n");
  const TIniFile ini(file);
  EXPECT_EQ(ini.ReadString("s", "quoted", ""), std::string(2046, 'c') + "X");
  EXPECT_EQ(ini.ReadString("s", "two", ""), Repeated("ę", 2047));
  EXPECT_EQ(ini.ReadString("s", "four", ""), Repeated("😀", 2047));
  EXPECT_EQ(ini.ReadString("s", "exact", ""), Repeated("ł", 2047));
  WriteBytes(file, "[s]\nk=" + std::string(3000, '\xEA') + "\n");  // ę in Windows-1250
  // The 3000 single bytes are not UTF-8. The cut still leaves 2047 characters, which take 4094
  // bytes once they are returned as UTF-8.
  EXPECT_EQ(TIniFile(file).ReadString("s", "k", ""), Repeated("ę", 2047));
}

TEST_F(IniFileTest, AMissingOrUnreadableFileHasOnlyDefaults) {
  EXPECT_EQ(TIniFile(file).ReadInteger("info", "razem", 7), 7);
  // A folder under the file's own name exists but can't be read as a file, and it counts as
  // missing too.
  fs::create_directory(file);
  EXPECT_EQ(TIniFile(file).ReadString("linki", "0", "d"), "d");
}

TEST_F(IniFileTest, ReadsTheFileOnlyOnce) {
  WriteBytes(file, "[info]\nrazem=3\n");
  const TIniFile ini(file);
  EXPECT_EQ(ini.ReadInteger("info", "razem", 0), 3);
  WriteBytes(file, "[info]\nrazem=5\n");
  EXPECT_EQ(ini.ReadInteger("info", "razem", 0), 3);
}

TEST_F(IniFileTest, WritingStartsFromTheFileAsItIsOnDiskAndLaterReadsSeeTheWrite) {
  WriteBytes(file, "[info]\nrazem=3\nostatni=1\n");
  TIniFile ini(file);
  // This read makes the instance hold the old contents, so the write below has something stale to
  // ignore.
  EXPECT_EQ(ini.ReadInteger("info", "ostatni", 0), 1);
  WriteBytes(file, "[info]\nrazem=4\nostatni=1\n[linki]\n4=added meanwhile\n");
  EXPECT_TRUE(ini.WriteInteger("info", "ostatni", -3));
  // Only the value of ostatni differs from the bytes put there meanwhile: razem=4 and the new
  // section survive. Writing from the contents read earlier would have brought back razem=3 and
  // dropped [linki].
  EXPECT_EQ(ReadBytes(file), "[info]\nrazem=4\nostatni=-3\n[linki]\n4=added meanwhile\n");
  EXPECT_EQ(ini.ReadInteger("info", "ostatni", 0), -3);
}

TEST_F(IniFileTest, WritingCreatesAMissingFile) {
  EXPECT_TRUE(TIniFile(file).WriteInteger("info", "ostatni", 0));
  // The section's header is written along with the key.
  EXPECT_EQ(ReadBytes(file), "[info]\nostatni=0\n");
}

TEST_F(IniFileTest, WriteIntoAReadOnlyFolderRaisesTheErrorWithTheFullPath) {
  const std::string before = "; lista\r\n[info]\r\nrazem=4\r\nostatni=1\r\n[linki]\r\n0=http://a/\r\n";
  WriteBytes(file, before);
  fs::permissions(file, fs::perms(0444));
  fs::permissions(folder.Path(), fs::perms(0555));
  // Permission bits don't stop root, so the write runs in a child with its rights dropped;
  // otherwise it could succeed when the tests run as root.
  const auto report = RunInChild(Rights::Drop, [&] {
    return std::string(TIniFile(file).WriteInteger("info", "ostatni", 2) ? "written" : "left as it was");
  });
  EXPECT_EQ(report.message, "threw: Unable to write to " + file);
  EXPECT_TRUE(fs::path(file).is_absolute());
  EXPECT_EQ(ReadBytes(file), before);
  // A failed write must leave no temporary or half-written file beside the original.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"linki.ini"});
}

TEST_F(IniFileTest, AFileThatCannotBeReadIsNotReplacedBlindly) {
  const std::string before = "[linki]\n0=keep me\n";
  WriteBytes(file, before);
  fs::permissions(file, fs::perms(0222));
  // The folder is open to everyone, so a new file could be put in place of the old one. What has
  // to stop the write is that the old contents can't be read and would be lost.
  fs::permissions(folder.Path(), fs::perms(0777));
  const auto report = RunInChild(Rights::Drop, [&] {
    return std::string(TIniFile(file).WriteInteger("info", "ostatni", 2) ? "written" : "left as it was");
  });
  EXPECT_EQ(report.message, "threw: Unable to write to " + file);
  // Gives back the right to read, which the test itself needs for the comparison.
  fs::permissions(file, fs::perms(0644));
  EXPECT_EQ(ReadBytes(file), before);
}

TEST_F(IniFileTest, AFileTooLargeForAListIsNeitherReadNorReplaced) {
  WriteBytes(file, "[info]\nrazem=3\n");
  // 2 << 30 is 2147483648, one more than the largest signed 32-bit number.
  const auto size = std::uintmax_t{2} << 30;
  fs::resize_file(file, size);  // sparse: costs no disk
  // The key is there in the first bytes, yet the default comes back: a file of this size is not
  // read even in part.
  EXPECT_EQ(TIniFile(file).ReadInteger("info", "razem", -1), -1);
  EXPECT_THROW(static_cast<void>(TIniFile(file).WriteInteger("info", "ostatni", 1)),
               platform::EIniFileException);
  EXPECT_EQ(fs::file_size(file), size);
  // The original text is 15 bytes long. Reading just those, after the size, avoids loading two
  // gibibytes to compare them.
  std::string start(15, '\0');
  std::ifstream(file, std::ios::binary).read(start.data(), 15);
  EXPECT_EQ(start, "[info]\nrazem=3\n");
}

// A file whose NUL bytes tell UTF-16 from 8-bit text only barely: the edit would tip it
// over, and every value in it would read otherwise from then on. No saved text is so.
TEST_F(IniFileTest, AWriteThatWouldMakeTheFileReadInAnotherEncodingIsNotMade) {
  using namespace std::string_literals;
  std::string nul_second;  // "a" five times, each beside a NUL after it
  std::string nul_first;   // and before it
  std::string polish_l;    // "ł", U+0142, twenty times in UTF-16 little endian: no NUL
  for (int i = 0; i < 5; ++i) {
    // The s suffix keeps the NUL in the string; a plain literal would end at it.
    nul_second += "a\0"s;
    nul_first += "\0a"s;
  }
  for (int i = 0; i < 20; ++i) {
    polish_l += "\x42\x01"s;
  }
  struct Case {
    const char* name;
    std::string bytes;
    std::int32_t value;
  };
  // In the 8-bit case 5 of 19 pairs have their NUL second; writing 12 adds one byte, shifts the
  // pairs behind it and makes that 10 of 19, more than half. In the UTF-16 case the share falls
  // from 26 of 46 to 17 of 37, less than half.
  const Case cases[] = {
      // 8-bit: half the pairs have their NUL second, half first; a longer value turns the
      // pairs after it, and then most have it second.
      {"8-bit", nul_second + "\n[info]\nostatni=1\n" + nul_first, 12},
      // UTF-16: 26 characters with a NUL beside them, 20 without; a shorter value leaves 17.
      {"UTF-16",
       [&] {
         std::string bytes;
         for (const char c : std::string("[info]\nostatni=1234567890\n")) {
           bytes += std::string{c, '\0'};
         }
         return bytes + polish_l;
       }(),
       0},
  };
  for (const auto& [name, bytes, value] : cases) {
    WriteBytes(file, bytes);
    // This refusal is reported by returning false, while a file that can't be read or written
    // raises EIniFileException.
    EXPECT_FALSE(TIniFile(file).WriteInteger("info", "ostatni", value)) << name;
    EXPECT_EQ(ReadBytes(file), bytes) << name;
  }
}

}  // namespace
