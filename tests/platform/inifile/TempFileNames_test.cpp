// A store removes the copies that earlier stores were killed before renaming, and nothing
// else: not a copy that a store running now is about to rename, not another file's copies,
// not another program's or another user's files.
#include "platform/inifile/TempFileNames.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/inifile/SafeFileReplace.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Both texts have the same length and differ only in the last digit, so only a comparison of the
// bytes shows which of them a file holds.
const std::string Old = "[info]\r\nrazem=3\r\nostatni=1\r\n";
const std::string New = "[info]\r\nrazem=3\r\nostatni=2\r\n";

enum class Kind { File, Link, Folder, OtherUsersFile };

// The name is relative to the scratch folder, and removed is what the test expects after the
// store, not something the set-up acts on.
struct Leftover {
  const char* name;
  Kind kind;
  std::chrono::minutes age;
  bool removed;
};

void MakeLeftover(const testing_support::ScratchFolder& folder, const Leftover& leftover) {
  const fs::path path = folder.Path() / leftover.name;
  switch (leftover.kind) {
    case Kind::File:
    case Kind::OtherUsersFile:
      WriteBytes(path.string(), Old);
      break;
    case Kind::Link:
      fs::create_symlink("linki.ini", path);
      break;
    case Kind::Folder:
      fs::create_directory(path);
      break;
  }
  // Giving a file away needs root, so a leftover of this kind may only be listed when the test
  // runs as root.
  if (leftover.kind == Kind::OtherUsersFile) {
    ASSERT_EQ(::chown(path.c_str(), testing_support::Nobody, testing_support::Nobody), 0);
  }
  // Setting the time follows a symbolic link, so for a link it would backdate linki.ini itself.
  if (leftover.kind != Kind::Link) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - leftover.age);
  }
}

TEST(StaleTempFiles, AStoreRemovesOnlyItsOwnOldCopies) {
  using std::chrono::minutes;
  // The two ages lie one minute on either side of the limit, which leaves room for the time the
  // test itself takes: a fresh copy does not grow old before the store looks at it.
  const minutes old = platform::kStaleTempAge + minutes(1);
  const minutes fresh = platform::kStaleTempAge - minutes(1);
  // The numbers reach the edge of 32 bits: 4294967295 is the largest that fits and its copy goes,
  // while 12345678901 does not fit and its file stays. Every name that must stay, except the fresh
  // one, has the old age, so age alone cannot be what saves it.
  std::vector<Leftover> leftovers = {
      {".linki.ini.123456.tmp", Kind::File, old, true},
      {".linki.ini.4294967295.tmp", Kind::File, minutes(60 * 24 * 400), true},
      {".linki.ini.777.tmp", Kind::File, fresh, false},        // a store running now renames it soon
      {".linki.ini.12x.tmp", Kind::File, old, false},          // no number
      {".linki.ini..tmp", Kind::File, old, false},             // no number
      {".linki.ini.12345678901.tmp", Kind::File, old, false},  // more than a 32-bit number
      {".linki.ini.5.tmp.bak", Kind::File, old, false},
      {"linki.ini.5.tmp", Kind::File, old, false},  // not hidden
      {".inne.ini.5.tmp", Kind::File, old, false},  // another file's copy
      {".linki.ini.6.tmp", Kind::Link, old, false},
      {".linki.ini.7.tmp", Kind::Folder, old, false},
  };
  if (::geteuid() == 0) {
    leftovers.push_back({".linki.ini.8.tmp", Kind::OtherUsersFile, old, false});
  }
  const testing_support::ScratchFolder folder;
  const std::string file = folder.File("linki.ini");
  // The list has to exist before the leftovers are made, because one of them is a link to it.
  WriteBytes(file, Old);
  for (const auto& leftover : leftovers) {
    MakeLeftover(folder, leftover);
  }

  platform::ReplaceFileContents(file, New);
  EXPECT_EQ(ReadBytes(file), New);
  for (const auto& leftover : leftovers) {
    // The status is that of the name itself. Following the link would report on linki.ini instead
    // and miss that the link had been removed.
    EXPECT_EQ(fs::exists(fs::symlink_status(folder.Path() / leftover.name)), !leftover.removed)
        << leftover.name;
  }
}

TEST(StaleTempFiles, TheCopiesBesideALinksTargetAreRemovedThere) {
  const testing_support::ScratchFolder folder;
  fs::create_directory(folder.Path() / "real");
  fs::create_directory(folder.Path() / "program");
  const std::string target = folder.File("real/lista.ini");
  WriteBytes(target, Old);
  // A relative target is resolved from the folder that holds the link, so this leads from program/
  // to real/lista.ini.
  fs::create_symlink("../real/lista.ini", folder.File("program/linki.ini"));
  // The copy carries the name of the link's target, lista.ini, and lies in the target's folder;
  // neither the link's name nor its folder would lead to it.
  const std::string stale = folder.File("real/.lista.ini.42.tmp");
  WriteBytes(stale, Old);
  // Writing the file sets its time to now, so the backdating has to come after it.
  fs::last_write_time(stale,
                      fs::file_time_type::clock::now() - platform::kStaleTempAge - std::chrono::minutes(1));

  platform::ReplaceFileContents(folder.File("program/linki.ini"), New);
  EXPECT_EQ(ReadBytes(target), New);
  EXPECT_FALSE(fs::exists(stale));
}

}  // namespace
