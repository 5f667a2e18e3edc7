/*
 * Checks the replacing of a file's contents on disk: afterwards the file holds the old text or the
 * new one whole, with no helper files beside it. Cases that need dropped rights or a size limit
 * run the replace in a child process, and the parent then examines the report, the bytes and the
 * folder's names. One test kills a writer again and again to catch it half way. The last ones
 * cover the conditional replace, which compares a version taken earlier with the file as it is
 * now.
 */
#include "platform/inifile/SafeFileReplace.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/runtime/Errors.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::ReplaceFileContents;
using testing_support::ChildReport;
using testing_support::ReadBytes;
using testing_support::Rights;
using testing_support::RunInChild;
using testing_support::WriteBytes;

const std::string Old = "[info]\r\nrazem=3\r\nostatni=1\r\n";
// Same length as Old, differing in one digit, so a size check cannot tell the two apart.
const std::string New = "[info]\r\nrazem=3\r\nostatni=2\r\n";

class ReplaceFileContentsTest : public ::testing::Test {
 protected:
  // Declared before file, which is built from it.
  testing_support::ScratchFolder folder;
  const std::string file = folder.File("linki.ini");

  // Replaces the file in a child, with or without our rights, the file size limited to limit.
  [[nodiscard]] ChildReport ReplaceInChild(Rights rights, const std::string& contents,
                                           rlim_t limit = RLIM_INFINITY) const {
    // Both the limit and the ignored signal would stay with the process that sets them, so they
    // are set in the child.
    return RunInChild(rights, [&] {
      // The soft and the hard limit are the same.
      const rlimit size_limit{limit, limit};
      ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the child
      ::setrlimit(RLIMIT_FSIZE, &size_limit);
      // An error leaves the lambda here, and the report then reads "threw:" with the message
      // instead of "returned: done".
      ReplaceFileContents(file, contents);
      return std::string("done");
    });
  }
};

TEST_F(ReplaceFileContentsTest, ReplacesTheFileKeepingItsPermissionsAndLeavesNothingElse) {
  WriteBytes(file, Old);
  fs::permissions(file, fs::perms(0640));
  ReplaceFileContents(file, New);
  EXPECT_EQ(ReadBytes(file), New);
  EXPECT_EQ(testing_support::ModeOf(file), fs::perms(0640));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"linki.ini"});
}

TEST_F(ReplaceFileContentsTest, CreatesAMissingFileWithTheUsualMode) {
  // The mask belongs to the whole process, so it is fixed for this call and put back. With 022,
  // the usual 0666 becomes 0644.
  const mode_t mask = ::umask(022);
  ReplaceFileContents(file, New);
  ::umask(mask);
  EXPECT_EQ(ReadBytes(file), New);
  EXPECT_EQ(testing_support::ModeOf(file), fs::perms(0644));
}

TEST_F(ReplaceFileContentsTest, WritesThroughASymbolicLinkToItsTarget) {
  fs::create_directory(folder.Path() / "real");
  fs::create_directory(folder.Path() / "program");
  const std::string target = folder.File("real/linki.ini");
  const std::string link = folder.File("program/linki.ini");
  WriteBytes(target, Old);
  // The link is relative to its own folder, so it must be resolved from program, not from the
  // working directory.
  fs::create_symlink("../real/linki.ini", link);
  ReplaceFileContents(link, New);
  // A rename over the link's own name would put a plain file in its place and leave the target
  // with the old text.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), "../real/linki.ini");
  EXPECT_EQ(ReadBytes(target), New);
  EXPECT_EQ(testing_support::ScratchFolder::NamesIn(folder.Path() / "program"),
            std::vector<std::string>{"linki.ini"});
}

TEST_F(ReplaceFileContentsTest, ReadOnlyFolderAndFileRaiseTheErrorAndKeepTheFile) {
  WriteBytes(file, Old);
  fs::permissions(file, fs::perms(0444));
  fs::permissions(folder.Path(), fs::perms(0555));
  const ChildReport report = ReplaceInChild(Rights::Drop, New);
  EXPECT_EQ(report.message, "threw: Unable to write to " + file);
  EXPECT_EQ(ReadBytes(file), Old);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"linki.ini"});
}

TEST_F(ReplaceFileContentsTest, AReadOnlyFileIsNotReplacedEvenInAWritableFolder) {
  WriteBytes(file, Old);
  fs::permissions(file, fs::perms(0444));
  // Renaming over a file needs rights to the folder alone, so the system would allow it here. The
  // replace has to respect the file's own read-only mode.
  fs::permissions(folder.Path(), fs::perms(0777));
  const ChildReport report = ReplaceInChild(Rights::Drop, New);
  EXPECT_EQ(report.message, "threw: Unable to write to " + file);
  EXPECT_EQ(ReadBytes(file), Old);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"linki.ini"});
}

TEST_F(ReplaceFileContentsTest, ReadOnlyFolderWithWritableFileRewritesItInPlace) {
  // Twice Old is 56 bytes and New is 28, so a rewrite that does not shorten the file would leave
  // 28 old bytes at the end.
  WriteBytes(file, Old + Old);
  fs::permissions(file, fs::perms(0666));
  // No second file can be created in this folder, which leaves writing into the file itself.
  fs::permissions(folder.Path(), fs::perms(0555));
  const ChildReport report = ReplaceInChild(Rights::Drop, New);
  EXPECT_EQ(report.message, "returned: done");
  EXPECT_EQ(ReadBytes(file), New) << "the shorter text must not leave the old tail behind";
  EXPECT_EQ(testing_support::ModeOf(file), fs::perms(0666));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"linki.ini"});
}

TEST_F(ReplaceFileContentsTest, DiskFullingUpDuringTheWriteKeepsTheOldFileWhole) {
  WriteBytes(file, Old);
  // One mebibyte against a limit of 64 KiB: the write starts well and fails part of the way, as on
  // a full disk.
  const ChildReport report = ReplaceInChild(Rights::Keep, std::string(1 << 20, 'x'), rlim_t{64} * 1024);
  EXPECT_EQ(report.message, "threw: Unable to write to " + file);
  EXPECT_EQ(ReadBytes(file), Old);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"linki.ini"}) << "the half-written copy must go";
}

TEST_F(ReplaceFileContentsTest, DiskFullingUpInPlaceKeepsTheOldFileWhole) {
  WriteBytes(file, Old);
  fs::permissions(file, fs::perms(0666));
  fs::permissions(folder.Path(), fs::perms(0555));
  // Without a second copy to fall back on, the 28 old bytes have to outlive a write that fails
  // within the file itself.
  const ChildReport report = ReplaceInChild(Rights::Drop, std::string(1 << 20, 'x'), rlim_t{64} * 1024);
  EXPECT_EQ(report.message, "threw: Unable to write to " + file);
  EXPECT_EQ(ReadBytes(file), Old);
}

TEST_F(ReplaceFileContentsTest, AFolderInPlaceOfTheFileIsAnError) {
  fs::create_directory(file);
  try {
    ReplaceFileContents(file, New);
    // Without this, a replace that raised nothing would pass the test.
    ADD_FAILURE() << "no error raised";
  } catch (const platform::EIniFileException& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + file);
  }
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"linki.ini"});
}

// A process killed at any moment of a replace leaves the file whole: old or new, never a
// mix. The kills go on until one has caught a replace half done, its new copy left behind.
// Whether a process has a file in the folder open: a replace under way.
bool HoldsAFileIn(pid_t process, const fs::path& folder) {
  std::error_code error;
  // With the error code, a process that has gone gives an empty listing instead of an exception.
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(process) + "/fd", error)) {
    const fs::path target = fs::read_symlink(entry.path(), error);
    // The slash keeps a neighbour whose name merely begins the same from matching: /tmp/ab/x does
    // not lie in /tmp/a. Pipes and sockets have link texts that are no such path.
    if (!error && target.string().starts_with(folder.string() + "/")) {
      return true;
    }
  }
  return false;
}

TEST_F(ReplaceFileContentsTest, KilledAtAnyMomentLeavesOneWholeVersion) {
  // Different letters and sizes, 4 and 3 MiB, make a mix or a cut-off version differ from both.
  // The size also makes a replace last long enough to be caught.
  const std::string first(4 << 20, 'a');
  const std::string second(3 << 20, 'b');
  WriteBytes(file, first);
  bool caught_mid_write = false;
  for (int round = 0; round < 20 && !caught_mid_write; ++round) {
    const pid_t writer = ::fork();
    if (writer == 0) {
      // The child never leaves this loop; the kill below ends it. It starts with second because
      // the file already holds first.
      for (int i = 0;; ++i) {
        ReplaceFileContents(file, i % 2 == 0 ? second : first);
      }
    }
    // The wait grows by a millisecond a round, from 15 to 34, so the kills do not keep landing at
    // the same point.
    std::this_thread::sleep_for(std::chrono::milliseconds(15 + round));
    // Frozen first, so what it holds open shows whether the kill lands in mid-write.
    int status = 0;
    ::kill(writer, SIGSTOP);
    ::waitpid(writer, &status, WUNTRACED);
    // Asked while the writer is stopped; after the kill its open files could no longer be listed.
    caught_mid_write = HoldsAFileIn(writer, folder.Path());
    ::kill(writer, SIGKILL);
    ::waitpid(writer, &status, 0);
    // A writer that ended by itself, for example through an error, would prove nothing about
    // kills.
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string now = ReadBytes(file);
    // Compared with == inside ASSERT_TRUE, so a failure prints a size and not megabytes of
    // letters.
    ASSERT_TRUE(now == first || now == second) << "round " << round << ": " << now.size() << " bytes";
    for (const auto& name : folder.Names()) {
      // Leftovers are removed so that the next round starts with the INI file alone.
      if (name != "linki.ini") {
        fs::remove(folder.Path() / name);  // a temp file named just before its rename
      }
    }
  }
  // Whole files after 20 kills between replaces would say little, so at least one must have hit a
  // replace under way.
  EXPECT_TRUE(caught_mid_write) << "no kill landed in the middle of a replace";
}

}  // namespace

namespace {

// A user's save, the way an editor makes it: a new file renamed over the old one.
void SaveAsAnEditorDoes(const std::string& file, const std::string& contents) {
  WriteBytes(file + ".editor", contents);
  // The rename gives the path a new inode, unlike a write into the existing file.
  fs::rename(file + ".editor", file);
}

const std::string Edited = "; added by the user\r\n" + Old;

TEST_F(ReplaceFileContentsTest, AConditionalReplaceWritesWhileNoOneHasSavedTheFile) {
  WriteBytes(file, Old);
  // The version is taken just before the call, so nothing has changed in between and the write
  // goes ahead.
  EXPECT_TRUE(platform::ReplaceFileContentsIfUnchanged(file, New, platform::VersionOf(file)));
  EXPECT_EQ(ReadBytes(file), New);
}

TEST_F(ReplaceFileContentsTest, AConditionalReplaceLeavesASaveMadeSinceTheReadAlone) {
  const std::string missing_file = folder.File("nowy.ini");
  // The second case has no file at first. Its version then stands for absence, and a file that
  // appears later counts as a save to be left alone.
  for (const auto& [path, before] : {std::pair{file, std::optional<std::string>(Old)},
                                     std::pair{missing_file, std::optional<std::string>()}}) {
    if (before) {
      WriteBytes(path, *before);
    }
    const platform::FileVersion read = platform::VersionOf(path);
    SaveAsAnEditorDoes(path, Edited);
    // A refusal is a plain false, not the error raised when a write fails.
    EXPECT_FALSE(platform::ReplaceFileContentsIfUnchanged(path, New, read)) << path;
    EXPECT_EQ(ReadBytes(path), Edited) << path;
  }
  // The .editor files were renamed away, and the refused replaces left no copy of their own.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"linki.ini", "nowy.ini"}));
}

TEST_F(ReplaceFileContentsTest, AConditionalReplaceSeesARewriteInPlace) {
  WriteBytes(file, Old);
  const platform::FileVersion read = platform::VersionOf(file);
  // Since length and inode will match, the modification time is what gives the rewrite away;
  // without the pause it might not differ.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));  // a later modification time
  WriteBytes(file, New);                                      // same length, same inode
  // Edited differs from New, so a write made by mistake would show in the comparison that follows.
  EXPECT_FALSE(platform::ReplaceFileContentsIfUnchanged(file, Edited, read));
  EXPECT_EQ(ReadBytes(file), New);
}

}  // namespace
