// A list the user may not write, in a folder the user may: the program must not replace it
// with a new copy behind the user's back. (A read-only folder is covered with the INI layer
// and end to end.)
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ScratchFolder.h"
#include "tests/faults/ProgramFolder.h"
#include "tests/faults/WriterProcess.h"

namespace {

namespace fs = std::filesystem;
using faults_tests::HandWrittenList;

struct NotWritable {
  const char* name;
  fs::perms mode;
  bool owned_by_root;  // the list belongs to someone else than the writer
};

void PrintTo(const NotWritable& c, std::ostream* out) { *out << c.name; }

class NotWritableList : public ::testing::TestWithParam<NotWritable> {};

TEST_P(NotWritableList, RaisesTheErrorAndKeepsTheFileAsItWas) {
  if (GetParam().owned_by_root && ::geteuid() != 0) {
    GTEST_SKIP() << "needs root to give the list to another user than the writer";
  }
  const testing_support::ScratchFolder scratch;
  fs::permissions(scratch.Path(), fs::perms::all);  // anyone may create and rename files here
  const faults_tests::ProgramFolder program(scratch.Path());
  const std::string list = HandWrittenList(5, "1");
  program.WriteList(list);
  fs::permissions(program.ListPath(), GetParam().mode);

  const auto outcome =
      faults_tests::StoreOnce(program.Writer(), 5, 3, {.as_nobody = true, .file_size_limit = {}});
  EXPECT_EQ(outcome.output, "Unable to write to " + program.ListPath() + "\n");
  EXPECT_EQ(program.ReadList(), list);
  EXPECT_EQ(fs::status(program.ListPath()).permissions(), GetParam().mode);
  struct stat status {};
  ASSERT_EQ(::stat(program.ListPath().c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, ::geteuid()) << "the list must still be the one we wrote";
  EXPECT_EQ(program.OtherNames(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, NotWritableList,
                         ::testing::Values(NotWritable{"ReadOnly", fs::perms(0444), false},
                                           NotWritable{"SomeoneElses", fs::perms(0644), true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
