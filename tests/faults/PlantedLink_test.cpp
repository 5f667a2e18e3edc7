// A symbolic link named linki.ini in a program folder that others may write to: the store
// follows it only when it belongs to the user running the program or to root. A link that
// someone else planted there, pointing at a file of the user's, gets the usual error and
// leaves that file alone; the user's own link, and root's, keep working.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/ScratchFolder.h"
#include "tests/faults/ProgramFolder.h"
#include "tests/faults/WriterProcess.h"

namespace {

namespace fs = std::filesystem;
using faults_tests::HandWrittenList;
using faults_tests::Nobody;
using faults_tests::WithOstatni;

constexpr uid_t Root = 0;
constexpr uid_t SomeoneElse = Nobody - 1;  // neither the writer nor root

struct LinkCase {
  const char* name;
  uid_t link_owner;
  bool writer_as_nobody;  // else the writer runs as root, like the tester
  bool followed;
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class LinkInASharedFolder : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkInASharedFolder, IsFollowedOnlyWhenItIsTheWritersOrRoots) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "needs root to give the link to another user";
  }
  const testing_support::ScratchFolder scratch;
  const fs::path shared = scratch.Path() / "shared";
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms(01777));  // anyone may add files, as in /tmp
  const faults_tests::ProgramFolder program(shared);
  fs::create_directory(scratch.Path() / "home");
  const std::string victim = (scratch.Path() / "home" / "bashrc").string();
  const std::string list = "# the user's shell settings\n" + HandWrittenList(5, "1");
  testing_support::WriteBytes(victim, list);
  fs::permissions(victim, fs::perms(0666));  // the writer may write it, whoever it runs as
  fs::create_symlink(victim, program.ListPath());
  ASSERT_EQ(::lchown(program.ListPath().c_str(), GetParam().link_owner, GetParam().link_owner), 0);

  const auto outcome = faults_tests::StoreOnce(
      program.Writer(), 5, 3, {.as_nobody = GetParam().writer_as_nobody, .file_size_limit = {}});
  if (GetParam().followed) {
    EXPECT_EQ(outcome.output, "stored\n");
    EXPECT_EQ(testing_support::ReadBytes(victim), WithOstatni(list, "1", "3"));
  } else {
    EXPECT_EQ(outcome.output, "Unable to write to " + program.ListPath() + "\n");
    EXPECT_EQ(testing_support::ReadBytes(victim), list);
  }
  EXPECT_TRUE(fs::is_symlink(program.ListPath())) << "the link itself stays";
  EXPECT_EQ(fs::read_symlink(program.ListPath()), victim);
  EXPECT_EQ(testing_support::ScratchFolder::NamesIn(scratch.Path() / "home"),
            std::vector<std::string>{"bashrc"});
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkInASharedFolder,
                         ::testing::Values(LinkCase{"PlantedForRoot", SomeoneElse, false, false},
                                           LinkCase{"PlantedForAUser", SomeoneElse, true, false},
                                           LinkCase{"TheUsersOwn", Nobody, true, true},
                                           LinkCase{"RootsOwn", Root, false, true},
                                           LinkCase{"RootsForAUser", Root, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
