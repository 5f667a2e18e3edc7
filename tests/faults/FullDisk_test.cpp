// A full disk while the program stores its position: the error names the list and the list
// stays as it was, byte for byte. The disk is a small tmpfs the test mounts; where mounting
// is not allowed, a limit on the size of the files the writer may write stands in for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ScratchFolder.h"
#include "tests/faults/ProgramFolder.h"
#include "tests/faults/SmallFileSystem.h"
#include "tests/faults/WriterProcess.h"

namespace {

using faults_tests::HandWrittenList;
using faults_tests::StoreOnce;
using faults_tests::WithOstatni;

constexpr int LastIndex = 100;
constexpr std::size_t Page = 4096;

// Room for the writer and the list, and only a few files.
std::string SmallDiskOptions() {
  const auto writer_size = std::filesystem::file_size(POSITION_WRITER);
  return "size=" + std::to_string(writer_size + (std::size_t{1} << 20)) + ",nr_inodes=64";
}

// The list padded with a comment at its end to exactly size bytes.
std::string PaddedTo(std::string list, std::size_t size) {
  const std::size_t comment = size - list.size() - 4;  // "; " and "\r\n"
  return list + "; " + std::string(comment, '-') + "\r\n";
}

std::vector<std::string> NotNamed(std::vector<std::string> names, const std::string& prefix) {
  std::erase_if(names, [&](const std::string& name) { return name.starts_with(prefix); });
  return names;
}

class FullDisk : public ::testing::Test {
 protected:
  faults_tests::SmallFileSystem disk{SmallDiskOptions()};
};

// The cases that only a real small file system can show.
class MountedFullDisk : public FullDisk {
 protected:
  void SetUp() override {
    if (!disk.Mounted()) {
      GTEST_SKIP() << "cannot mount a tmpfs here (needs root): " << disk.Error();
    }
  }
};

TEST_F(FullDisk, NoRoomForTheNewCopyRaisesTheErrorAndKeepsTheList) {
  const testing_support::ScratchFolder scratch;
  const faults_tests::ProgramFolder program(disk.Mounted() ? disk.Path() : scratch.Path());
  const std::string list = HandWrittenList(LastIndex, "3");
  program.WriteList(list);
  faults_tests::ChildSetup setup;
  if (disk.Mounted()) {
    disk.FillBlocks();
  } else {
    setup.file_size_limit = list.size() / 2;
  }

  const auto outcome = StoreOnce(program.Writer(), LastIndex, 42, setup);
  EXPECT_EQ(outcome.output, "Unable to write to " + program.ListPath() + "\n");
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(program.ReadList(), list);
  EXPECT_EQ(NotNamed(program.OtherNames(), "filler"), std::vector<std::string>{})
      << "the partial copy must go";
}

// With no file left to create beside it, the list is rewritten where it lies.
TEST_F(MountedFullDisk, NoNewFileButRoomInTheListStoresInPlace) {
  const faults_tests::ProgramFolder program(disk.Path());
  const std::string list = HandWrittenList(LastIndex, "3");
  program.WriteList(list);
  disk.FillInodes();

  const auto outcome = StoreOnce(program.Writer(), LastIndex, 42);
  EXPECT_EQ(outcome.output, "stored\n");
  EXPECT_EQ(program.ReadList(), WithOstatni(list, "3", "42"));
  EXPECT_EQ(NotNamed(program.OtherNames(), "inode-"), std::vector<std::string>{});
}

// Neither a new file nor a free block: a store that keeps the list's length still fits
// in place; one that would make it longer fails before any byte is overwritten.
struct InPlaceCase {
  int next_index;
  bool fits;
};

void PrintTo(const InPlaceCase& c, std::ostream* out) { *out << "store " << c.next_index; }

class FullDiskInPlace : public MountedFullDisk, public ::testing::WithParamInterface<InPlaceCase> {};

TEST_P(FullDiskInPlace, StoresWhatFitsAndKeepsTheListOtherwise) {
  const faults_tests::ProgramFolder program(disk.Path());
  const std::string list = PaddedTo(HandWrittenList(LastIndex, "9"), 2 * Page);  // one byte more needs a page
  program.WriteList(list);
  disk.FillBlocks();
  disk.FillInodes();

  const auto outcome = StoreOnce(program.Writer(), LastIndex, GetParam().next_index);
  const std::string stored = std::to_string(GetParam().next_index);
  if (GetParam().fits) {
    EXPECT_EQ(outcome.output, "stored\n");
    EXPECT_EQ(program.ReadList(), WithOstatni(list, "9", stored));
  } else {
    EXPECT_EQ(outcome.output, "Unable to write to " + program.ListPath() + "\n");
    EXPECT_EQ(program.ReadList(), list);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FullDiskInPlace,
                         ::testing::Values(InPlaceCase{8, true}, InPlaceCase{10, false}),
                         [](const auto& info) { return info.param.fits ? "SameLength" : "Longer"; });

}  // namespace
