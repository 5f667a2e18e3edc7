// The runtime folder the program gives WebKit where XDG_RUNTIME_DIR will not do: its own,
// gone with it, and what earlier runs left of theirs removed, nothing else; and the
// Wayland socket named so that the page sandbox finds it.

#include "platform/webkit/RuntimeFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

namespace webkit_tests {
namespace {

namespace fs = std::filesystem;

class Scratch {
 public:
  Scratch() : path_(fs::temp_directory_path() / ("runtime-folder-test-" + std::to_string(getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  Scratch(Scratch&&) = delete;
  Scratch& operator=(Scratch&&) = delete;

  [[nodiscard]] const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// A case's words as a test name.
std::string NameOf(const char* what) {
  std::string name = what;
  for (char& c : name) {
    c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  }
  return name;
}

mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  lstat(path.c_str(), &status);
  return status.st_mode;
}

TEST(OwnRuntimeFolderTest, IsTheUsersAloneAndGoesWithItsHolder) {
  const Scratch scratch;
  std::string path;
  {
    const platform::OwnRuntimeFolder folder(scratch.Path());
    path = folder.Path();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(fs::path(path).parent_path(), scratch.Path());
    EXPECT_TRUE(fs::path(path).filename().string().starts_with("Project1-runtime-")) << path;
    EXPECT_TRUE(S_ISDIR(ModeOf(path)));
    EXPECT_EQ(ModeOf(path) & 07777, 0700U);
    std::ofstream{fs::path(path) / "left by WebKit"};
  }
  EXPECT_FALSE(fs::exists(path));
}

// A process forked from the program (a keeper's walk, say) that ends leaves the folder to
// the process that made it.
TEST(OwnRuntimeFolderTest, IsLeftAloneByAProcessForkedFromItsMaker) {
  const Scratch scratch;
  std::optional<platform::OwnRuntimeFolder> folder(std::in_place, scratch.Path());
  const std::string path = folder->Path();

  const pid_t child = fork();
  if (child == 0) {
    folder.reset();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);

  EXPECT_TRUE(fs::exists(path));
  folder.reset();
  EXPECT_FALSE(fs::exists(path));
}

// What a run's start finds in the temporary folder, and whether it stays.
struct LeftCase {
  const char* what;
  fs::path (*make)(const fs::path& path);  // makes it at `path` or beside it; gives where
  bool stays;
};

void PrintTo(const LeftCase& left, std::ostream* out) { *out << left.what; }

fs::path LeftFolder(const fs::path& path) {
  fs::create_directories(path / ".flatpak" / "webkit-123-4");
  std::ofstream{path / "lock"};
  return path;
}

fs::path FolderWithoutLock(const fs::path& path) {
  fs::create_directories(path);
  return path;
}

fs::path FileNamedSo(const fs::path& path) {
  std::ofstream{path};
  return path;
}

fs::path LinkNamedSo(const fs::path& path) {
  const fs::path target = path.string() + "-target";
  LeftFolder(target);
  fs::create_directory_symlink(target, path);
  return path;
}

fs::path OtherName(const fs::path& path) { return LeftFolder(path.string() + "-x"); }

fs::path AnotherUsers(const fs::path& path) {
  LeftFolder(path);
  chown(path.c_str(), 64123, 64123);
  return path;
}

class LeftRuntimeFolderTest : public testing::TestWithParam<LeftCase> {};

TEST_P(LeftRuntimeFolderTest, IsRemovedOnlyWhenARunOfTheUsersLeftIt) {
  if (GetParam().make == AnotherUsers && geteuid() != 0) {
    GTEST_SKIP() << "only root can make a folder of another user's";
  }
  const Scratch scratch;
  const auto made = GetParam().make(scratch.Path() / "Project1-runtime-a1B2c3");
  const auto before = fs::symlink_status(made).type();

  platform::RemoveLeftRuntimeFolders(scratch.Path());

  EXPECT_EQ(fs::exists(fs::symlink_status(made)), GetParam().stays);
  if (GetParam().stays) {
    EXPECT_EQ(fs::symlink_status(made).type(), before);
  }
  if (GetParam().make == LinkNamedSo) {
    EXPECT_TRUE(fs::exists(made.string() + "-target/lock")) << "what the link leads to stays";
  }
}

INSTANTIATE_TEST_SUITE_P(Leftovers, LeftRuntimeFolderTest,
                         testing::Values(LeftCase{"left by a run", LeftFolder, false},
                                         LeftCase{"without its lock", FolderWithoutLock, true},
                                         LeftCase{"a file", FileNamedSo, true},
                                         LeftCase{"a link", LinkNamedSo, true},
                                         LeftCase{"named otherwise", OtherName, true},
                                         LeftCase{"another user's", AnotherUsers, true}),
                         [](const testing::TestParamInfo<LeftCase>& info) {
                           return NameOf(info.param.what);
                         });

// Another run's folder is in use while its lock is held: a start keeps it, and once that
// run has ended without removing it, the next start takes it away.
TEST(LeftRuntimeFolderTest, OfARunStillGoingStays) {
  const Scratch scratch;
  const auto path = scratch.Path() / "Project1-runtime-a1B2c3";
  LeftFolder(path);
  const int held = open((path / "lock").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);

  {
    const platform::OwnRuntimeFolder starting(scratch.Path());
    EXPECT_TRUE(fs::exists(path / ".flatpak"));
  }
  close(held);
  const platform::OwnRuntimeFolder next(scratch.Path());
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::exists(next.Path()));
}

TEST(RuntimeFolderToReplaceTest, IsOneNotNamedOrThereAndUnusable) {
  const Scratch scratch;
  std::ofstream{scratch.Path() / "file"};

  EXPECT_EQ(platform::RuntimeFolderToReplace(nullptr), "");
  EXPECT_EQ(platform::RuntimeFolderToReplace(""), "");
  EXPECT_EQ(platform::RuntimeFolderToReplace(scratch.Path().c_str()), std::nullopt);
  EXPECT_EQ(platform::RuntimeFolderToReplace((scratch.Path() / "missing").c_str()), std::nullopt);
  const auto file = scratch.Path() / "file";
  EXPECT_EQ(platform::RuntimeFolderToReplace(file.c_str()),
            "XDG_RUNTIME_DIR=" + file.string() + " is not a folder");
  if (geteuid() != 0) {  // root enters any folder
    chmod(scratch.Path().c_str(), 0600);
    EXPECT_EQ(platform::RuntimeFolderToReplace(scratch.Path().c_str()),
              "XDG_RUNTIME_DIR=" + scratch.Path().string() + " is a folder this user may not enter");
    chmod(scratch.Path().c_str(), 0700);
  }
}

struct WaylandCase {
  const char* what;
  const char* display;
  const char* runtime;
  std::optional<std::string> name;
};

class WaylandDisplayByNameTest : public testing::TestWithParam<WaylandCase> {};

TEST_P(WaylandDisplayByNameTest, IsTheNameAloneOfASocketInTheRuntimeFolder) {
  EXPECT_EQ(platform::WaylandDisplayByName(GetParam().display, GetParam().runtime), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Sockets, WaylandDisplayByNameTest,
    testing::Values(WaylandCase{"a name already", "wayland-0", "/run/user/1000", std::nullopt},
                    WaylandCase{"in the folder", "/run/user/1000/wayland-0", "/run/user/1000", "wayland-0"},
                    WaylandCase{"in the folder named with a slash", "/run/user/1000/wayland-1",
                                "/run/user/1000/", "wayland-1"},
                    WaylandCase{"in a folder below it", "/run/user/1000/weston/wayland-0", "/run/user/1000",
                                std::nullopt},
                    WaylandCase{"elsewhere", "/tmp/wayland-0", "/run/user/1000", std::nullopt},
                    WaylandCase{"no runtime folder", "/run/user/1000/wayland-0", "", std::nullopt}),
    [](const testing::TestParamInfo<WaylandCase>& info) { return NameOf(info.param.what); });

// The same folder by another way to it.
TEST(WaylandDisplayByNameTest, FindsTheRuntimeFolderThroughALink) {
  const Scratch scratch;
  fs::create_directories(scratch.Path() / "run");
  fs::create_directory_symlink(scratch.Path() / "run", scratch.Path() / "link");

  EXPECT_EQ(platform::WaylandDisplayByName((scratch.Path() / "link" / "wayland-9").string(),
                                           (scratch.Path() / "run").string()),
            "wayland-9");
}

}  // namespace
}  // namespace webkit_tests
