// The data and cache folders, and what WebKit writes in them, are the user's alone.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "BrowserFixture.h"
#include "platform/webkit/WebKitContext.h"

namespace webkit_tests {
namespace {

namespace fs = std::filesystem;

using PrivateFoldersTest = BrowserFixture;

// lstat reads a link itself, not its target. The mask drops the file type but keeps the setuid,
// setgid and sticky bits, so a comparison with 0700 covers those too. A path that cannot be read
// gives 0.
mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  lstat(path.c_str(), &status);
  return status.st_mode & 07777;
}

// Every folder and file under `folder` (itself included) that group or others may use.
std::vector<std::string> OpenToOthers(const fs::path& folder) {
  std::vector<std::string> open;
  // The iterator below yields only what is inside the folder, so the folder itself is looked at
  // here.
  if ((ModeOf(folder) & 077) != 0) {
    open.push_back(folder.string());
  }
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // A symbolic link's own mode is 0777 on Linux and says nothing about access, so links would be
    // reported every time.
    if (!entry.is_symlink() && (ModeOf(entry.path()) & 077) != 0) {
      open.push_back(entry.path().string());
    }
  }
  return open;
}

std::vector<fs::path> ProgramFolders() {
  const auto folders = platform::UserWebKitFolders();
  return {folders.data, folders.cache};
}

TEST_F(PrivateFoldersTest, FoldersAndTheSiteDataInThemAreTheUsersAlone) {
  // The page leaves data by two routes, local storage and a cookie. Max-Age makes the cookie
  // persistent; a session cookie would not have to reach the disk.
  server.Put("/store", Page::Html("<script>localStorage.setItem('klucz', 'wartość');</script>",
                                  {"Set-Cookie: visitor=wojtek; Max-Age=86400; Path=/"}));
  Visit(server.Url("/store"));
  ASSERT_TRUE(PageLoads());
  window.remove();
  engine.reset();  // the stores are written out

  for (const auto& folder : ProgramFolders()) {
    EXPECT_EQ(ModeOf(folder), 0700) << folder;
    EXPECT_THAT(OpenToOthers(folder), testing::IsEmpty());
  }
  // Shows that the visit did write site data, as the checks above would also pass on folders with
  // nothing in them.
  EXPECT_TRUE(fs::exists(platform::UserWebKitFolders().data + "/cookies.sqlite"));
}

TEST_F(PrivateFoldersTest, FoldersAnEarlierRunLeftOpenAreClosed) {
  window.remove();
  engine.reset();
  // The modes are set explicitly because those given at creation depend on the umask. No engine is
  // running at this point, so what the next one finds is exactly 0755 folders and a 0644 file.
  for (const auto& folder : ProgramFolders()) {
    fs::create_directories(folder / "inner");
    std::ofstream(folder / "inner/left.sqlite") << "site data";
    fs::permissions(folder / "inner/left.sqlite", fs::perms(0644));
    fs::permissions(folder / "inner", fs::perms(0755));
    fs::permissions(folder, fs::perms(0755));
  }

  // No page is visited afterwards, so the folders have to be closed by the time the constructor
  // returns.
  engine = std::make_unique<platform::WebKitEngine>(browser);

  for (const auto& folder : ProgramFolders()) {
    EXPECT_EQ(ModeOf(folder), 0700) << folder;
    EXPECT_THAT(OpenToOthers(folder), testing::IsEmpty());
    // The file must go from 0644 to exactly 0600: OpenToOthers looks only at the bits of group and
    // others and would miss a change to the owner's.
    EXPECT_EQ(ModeOf(folder / "inner/left.sqlite"), 0600);
  }
}

}  // namespace
}  // namespace webkit_tests
