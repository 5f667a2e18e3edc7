// A store keeps what the user set up around the file: the links it has, its owner, its ACL
// and other extended attributes stay, a symbolic link is followed only when it is the
// user's or root's, and a file the user made read-only is not written, not even by root.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/inifile/SafeFileReplace.h"
#include "platform/runtime/Errors.h"
#include "support/ChildProcess.h"
#include "support/FileAttributes.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::ReplaceFileContents;
using testing_support::AclTag;
using testing_support::AttributeOf;
using testing_support::kAccessAcl;
using testing_support::kDefaultAcl;
using testing_support::Nobody;
using testing_support::ReadBytes;
using testing_support::Rights;
using testing_support::RunInChild;
using testing_support::SetAttribute;
using testing_support::WriteBytes;

// New is one byte longer than Old, so a file rewritten in place has to grow as well.
const std::string Old = "[info]\r\nrazem=3\r\nostatni=1\r\n";
const std::string New = "[info]\r\nrazem=3\r\nostatni=12\r\n";

// A link is reported as itself, not as its target. A failed call is recorded without stopping the
// test, and the caller then gets a zeroed status.
struct stat StatusOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

// The store runs in a child process so that giving up root there leaves the test itself with its
// rights for the checks and later tests. The message starts with "returned: " when the store
// finishes and with "threw: " when it raises an error.
std::string StoreInChild(Rights rights, const std::string& path) {
  return RunInChild(rights,
                    [&] {
                      ReplaceFileContents(path, New);
                      return std::string("stored");
                    })
      .message;
}

// How the file is set up, and whether the store has to keep its inode to keep it so.
struct SetUpCase {
  const char* name;
  bool needs_root;
  Rights rights;
  // Called with the folder and the file's path once the file holds Old, and before its status is
  // recorded.
  std::function<void(const testing_support::ScratchFolder&, const std::string&)> set_up;
  // False does not demand a new inode; it only leaves the inode unchecked.
  bool same_inode;
};

// GoogleTest finds this function by the parameter's type and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const SetUpCase& c, std::ostream* out) { *out << c.name; }

class KeepsTheFilesSetUp : public ::testing::TestWithParam<SetUpCase> {};

TEST_P(KeepsTheFilesSetUp, NamesOwnerAndModeStay) {
  if (GetParam().needs_root && ::geteuid() != 0) {
    GTEST_SKIP() << "needs root to give the file to another user";
  }
  const testing_support::ScratchFolder folder;
  fs::permissions(folder.Path(), fs::perms(0777));  // the writer may add and rename files here
  const std::string file = folder.File("linki.ini");
  WriteBytes(file, Old);
  GetParam().set_up(folder, file);
  // Recorded after the set-up, so the owner, mode and link count it changed are the ones the store
  // has to keep.
  const struct stat before = StatusOf(file);

  EXPECT_EQ(StoreInChild(GetParam().rights, file), "returned: stored");
  const struct stat after = StatusOf(file);
  EXPECT_EQ(ReadBytes(file), New);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_nlink, before.st_nlink);
  if (GetParam().same_inode) {
    EXPECT_EQ(after.st_ino, before.st_ino);
  }
  // With the hard link this reads both linki.ini and kopia.ini. Renaming a copy over one name
  // would leave the other with Old, which is why the link count alone is not enough.
  for (const auto& name : folder.Names()) {
    EXPECT_EQ(ReadBytes(folder.File(name)), New) << name << " is another name of the file";
  }
}

// Each case is one where a renamed copy would lose something or might: a hard link would be cut
// off, and a writer without root can give a copy neither to another owner nor to a group it is not
// in. Root could do both, yet it too has to write another user's file in place. The cases that
// need root are skipped without it.
INSTANTIATE_TEST_SUITE_P(Cases, KeepsTheFilesSetUp,
                         ::testing::Values(SetUpCase{"HardLinked", false, Rights::Keep,
                                                     [](const auto& folder, const auto& file) {
                                                       fs::create_hard_link(file, folder.File("kopia.ini"));
                                                     },
                                                     true},
                                           SetUpCase{"SomeoneElsesWritableFile", true, Rights::Drop,
                                                     [](const auto&, const auto& file) {
                                                       fs::permissions(file, fs::perms(0666));
                                                     },
                                                     true},
                                           SetUpCase{"SomeoneElsesFileWrittenByRoot", true, Rights::Keep,
                                                     [](const auto&, const auto& file) {
                                                       ASSERT_EQ(::chown(file.c_str(), Nobody, Nobody), 0);
                                                       fs::permissions(file, fs::perms(0640));
                                                     },
                                                     true},
                                           SetUpCase{"OwnFileInAGroupTheWriterIsNotIn", true, Rights::Drop,
                                                     [](const auto&, const auto& file) {
                                                       // The file belongs to the user the writer becomes,
                                                       // but its group is root's. The writer may therefore
                                                       // replace the file, yet could not give the copy the
                                                       // same group.
                                                       ASSERT_EQ(::chown(file.c_str(), Nobody, 0), 0);
                                                       fs::permissions(file, fs::perms(0640));
                                                     },
                                                     true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ACL of a list the group may read and one named user and one named group may also
// write: the mask lets up to read and write through, so the mode's group bits, which are the
// mask, say rw- while the group itself may only read.
const std::string kSharedListAcl = testing_support::AclValue({{AclTag::Owner, 6},
                                                              {AclTag::User, 6, Nobody},
                                                              {AclTag::OwningGroup, 4},
                                                              {AclTag::Group, 6, Nobody},
                                                              {AclTag::Mask, 6},
                                                              {AclTag::Other, 0}});
// Attributes whose names begin with "user." can be set by whoever may write the file, unlike the
// "security." one used further down.
constexpr const char* kNote = "user.linkwalker.note";

// Every test starts with a file that holds Old and was made before any attribute or default ACL is
// set.
class AttributesTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteBytes(file, Old); }

  // Sets the attributes on path; false, and why_ says why, where the scratch folder's file
  // system takes one of them not.
  bool Set(const std::string& path, std::initializer_list<std::pair<const char*, std::string>> attributes) {
    // Stops at the first attribute that is refused; those before it stay set, which does no harm
    // because the caller then skips the test.
    for (const auto& [name, value] : attributes) {
      if (!SetAttribute(path, name, value)) {
        why_ = "the file system of " + folder.Path().string() + " takes no " + name + ": " +
               std::strerror(errno);
        return false;
      }
    }
    return true;
  }

  std::string why_;
  // The folder has to be declared before file, whose path is taken from it: members are
  // initialised in the order of their declaration.
  testing_support::ScratchFolder folder;
  const std::string file = folder.File("linki.ini");
};

TEST_F(AttributesTest, TheAclAndTheAttributesOfAReplacedListStay) {
  // The note has a NUL in the middle, so its length of 11 is given outright; without it the text
  // would end after "zostaw".
  if (!Set(file, {{kAccessAcl, kSharedListAcl}, {kNote, std::string("zostaw\0mnie", 11)}})) {
    GTEST_SKIP() << why_;
  }
  const struct stat before = StatusOf(file);
  // The file type bits are masked off first. Of the ACL, the owner's 6, the mask's 6 and the
  // others' 0 make up 0660; the owning group's 4 does not show in the mode.
  ASSERT_EQ(before.st_mode & 07777, 0660U) << "the mask is the mode's group bits";

  ReplaceFileContents(file, New);
  const struct stat after = StatusOf(file);
  EXPECT_EQ(ReadBytes(file), New);
  EXPECT_NE(after.st_ino, before.st_ino) << "a new copy took the list's place";
  // A copy that got only the mode 0660 would have no mask, and its group bits would then be the
  // owning group's own rights: read and write instead of read.
  EXPECT_EQ(AttributeOf(file, kAccessAcl), kSharedListAcl) << "or the whole group may write";
  EXPECT_EQ(AttributeOf(file, kNote), std::string("zostaw\0mnie", 11));
  EXPECT_EQ(after.st_mode, before.st_mode);
}

// A default ACL is handed to files created in the folder afterwards. The list is older and has
// none, but the copy that replaces it is new and inherits one, which must not remain on it.
TEST_F(AttributesTest, TheFoldersDefaultAclDoesNotWidenAReplacedList) {
  fs::permissions(file, fs::perms(0640));
  const std::string nobody_may_write = testing_support::AclValue({{AclTag::Owner, 6},
                                                                  {AclTag::User, 6, Nobody},
                                                                  {AclTag::OwningGroup, 4},
                                                                  {AclTag::Mask, 6},
                                                                  {AclTag::Other, 0}});
  if (!Set(folder.Path().string(), {{kDefaultAcl, nobody_may_write}})) {
    GTEST_SKIP() << why_;
  }
  ASSERT_EQ(AttributeOf(file, kAccessAcl), std::nullopt) << "the list came before the default";

  ReplaceFileContents(file, New);
  EXPECT_EQ(ReadBytes(file), New);
  // Comparing the mode alone could miss this, since an inherited entry for a named user is kept
  // apart from the mode bits.
  EXPECT_EQ(AttributeOf(file, kAccessAcl), std::nullopt) << "a new file in the folder would let nobody read";
  EXPECT_EQ(testing_support::ModeOf(file), fs::perms(0640));
}

// The writer owns the list and may add files to the folder, so neither stands in the way of a
// replacement. Only the security attribute does: the writer could not set it on a copy, and so the
// inode has to stay.
TEST_F(AttributesTest, AListWithAnAttributeTheWriterMayNotSetIsRewrittenInPlace) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "needs root to set a security attribute and give the list to another user";
  }
  // A user may read a security attribute, but only an administrator may set it.
  if (!Set(file, {{"security.linkwalker", "1"}, {kNote, "zostaw"}})) {
    GTEST_SKIP() << why_;
  }
  // Comes after the attributes are set, which needs root, and makes the list the writer's own once
  // the child has dropped its rights.
  ASSERT_EQ(::chown(file.c_str(), Nobody, Nobody), 0);
  fs::permissions(folder.Path(), fs::perms(0777));  // the writer may add and rename files here
  const struct stat before = StatusOf(file);

  EXPECT_EQ(StoreInChild(Rights::Drop, file), "returned: stored");
  EXPECT_EQ(ReadBytes(file), New);
  EXPECT_EQ(StatusOf(file).st_ino, before.st_ino) << "a copy would have lost the attribute";
  EXPECT_EQ(AttributeOf(file, "security.linkwalker"), "1");
  EXPECT_EQ(AttributeOf(file, kNote), "zostaw");
  // Whether or not a copy was begun before the store turned to the list itself, the folder must
  // hold nothing else at the end.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"linki.ini"}) << "no copy left behind";
}

// Links that another user planted, alone or behind one of the user's own: the store raises
// the error and writes nothing anywhere.
class PlantedLinkTest : public ::testing::Test {
 protected:
  // Skipping here also keeps the body of each test from running, so the tests need no check of
  // their own.
  void SetUp() override {
    if (::geteuid() != 0) {
      GTEST_SKIP() << "needs root to make a link that belongs to another user";
    }
    fs::create_directory(folder.Path() / "home");
    WriteBytes(victim, Old);
  }

  // The owner is changed on the link itself. A call that follows links would give the victim away
  // instead, and would fail where the target does not exist.
  static void Plant(const std::string& target, const std::string& link) {
    fs::create_symlink(target, link);
    ASSERT_EQ(::lchown(link.c_str(), Nobody, Nobody), 0);
  }

  // The error has to name the path the caller passed, not the link or target where the store
  // stopped. The victim is read even when no error came, so a write through the link shows up as a
  // second failure.
  void ExpectRefused(const std::string& path) const {
    try {
      ReplaceFileContents(path, New);
      ADD_FAILURE() << "no error raised";
    } catch (const platform::EIniFileException& error) {
      EXPECT_EQ(std::string(error.what()), "Unable to write to " + path);
    }
    EXPECT_EQ(ReadBytes(victim), Old);
  }

  testing_support::ScratchFolder folder;
  // Made from folder, so it has to be declared after it.
  const std::string victim = folder.File("home/bashrc");
  const std::string list = folder.File("linki.ini");
};

// The chain runs from linki.ini to planted.ini to home/bashrc. The first link is the user's own
// and would be followed; the second belongs to someone else, so looking at the owner of the first
// link only would not be enough.
TEST_F(PlantedLinkTest, BehindTheUsersOwnLinkIsRefused) {
  const std::string planted = folder.File("planted.ini");
  Plant(victim, planted);
  fs::create_symlink("planted.ini", list);
  ExpectRefused(list);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"home", "linki.ini", "planted.ini"}));
}

// Opening the link for writing could create its missing target. The listing of home shows that
// neither .profile nor a temporary copy appeared there.
TEST_F(PlantedLinkTest, ToAFileThatDoesNotExistCreatesNothing) {
  Plant(folder.File("home/.profile"), list);
  ExpectRefused(list);
  EXPECT_EQ(testing_support::ScratchFolder::NamesIn(folder.Path() / "home"),
            std::vector<std::string>{"bashrc"});
}

// The system lets root write whatever the mode says, so an attempt to open the file would not fail
// by itself: the refusal has to come from looking at the mode bits. The folder would also allow a
// rename, and the last check shows that no copy was left in it.
TEST(ReadOnlyToRoot, AFileWithoutWriteBitsIsNotWrittenByRootEither) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "only root writes files whatever their mode bits say";
  }
  const testing_support::ScratchFolder folder;
  const std::string file = folder.File("linki.ini");
  WriteBytes(file, Old);
  fs::permissions(file, fs::perms(0444));
  EXPECT_EQ(StoreInChild(Rights::Keep, file), "threw: Unable to write to " + file);
  EXPECT_EQ(ReadBytes(file), Old);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"linki.ini"});
}

}  // namespace
