// A page process due while something WebKit hands on to its sandbox cannot be used: a
// folder replaced by a file, the display's socket gone from /tmp/.X11-unix. WebKit would
// end the program at the launch; the check before it shows the notice for that visit
// instead, naming the cause, and once the cause is gone the next visit loads.

#include <gdk/gdk.h>
#include <glib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "BrowserFixture.h"
#include "platform/webkit/WebKitContext.h"

namespace webkit_tests {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::HasSubstr;

// Where a cause is made, and what it is made on.
struct Blocked {
  fs::path path;    // moved aside while the cause lasts
  bool file_there;  // a file takes its place meanwhile
};

struct BlockCase {
  const char* what;
  std::function<Blocked()> where;
  const char* told;  // the notice says so, after the path
};

void PrintTo(const BlockCase& blocked, std::ostream* out) { *out << blocked.what; }

Blocked DataFolder() { return {platform::UserWebKitFolders().data, true}; }

Blocked MediaKeysFolder() { return {fs::path(platform::UserWebKitFolders().data) / "mediakeys", true}; }

Blocked RuntimeFolder() { return {g_get_user_runtime_dir(), true}; }

// The test's own Xvfb, ":<number>", has its socket there.
Blocked DisplaySocket() {
  const std::string display = gdk_display_get_name(gdk_display_get_default());
  return {"/tmp/.X11-unix/X" + display.substr(1), false};
}

class CheckedLaunchTest : public BrowserFixture, public testing::WithParamInterface<BlockCase> {
 protected:
  void Block(const Blocked& blocked) {
    blocked_ = blocked;
    if (fs::exists(blocked.path)) {
      fs::rename(blocked.path, Aside());
    }
    if (blocked.file_there) {
      std::ofstream{blocked.path} << "not a folder";
    }
  }

  // Also when the test failed half-way: the display's socket is put back.
  void Unblock() {
    if (!blocked_) {
      return;
    }
    fs::remove(blocked_->path);
    if (fs::exists(Aside())) {
      fs::rename(Aside(), blocked_->path);
    }
    blocked_.reset();
  }

  void TearDown() override { Unblock(); }

 private:
  [[nodiscard]] fs::path Aside() const { return blocked_->path.string() + ".aside"; }

  std::optional<Blocked> blocked_;
};

TEST_P(CheckedLaunchTest, TheVisitShowsTheNoticeAndTheNextLoadsOnceTheCauseIsGone) {
  const Blocked blocked = GetParam().where();

  const auto notice = NoticeOfAVisitWhile([&] { Block(blocked); }, [this] { Unblock(); });

  EXPECT_THAT(notice, AllOf(HasSubstr("proces strony nie może się teraz"),
                            HasSubstr(blocked.path.string() + GetParam().told)));
}

// What bubblewrap takes is no cause: a file where the media keys' folder of its version
// would be is handed on as it is.
TEST_F(BrowserFixture, AFileForTheMediaKeysVersionStopsNoLaunch) {
  server.Put("/first", Page::Html("first"));
  server.Put("/second", Page::Html("second"));
  Visit(server.Url("/first"));
  ASSERT_TRUE(PageLoads());
  AwaitTheNextView();
  const fs::path version = fs::path(platform::UserWebKitFolders().data) / "mediakeys" / "v1";
  fs::remove_all(version);
  fs::create_directories(version.parent_path());
  std::ofstream{version} << "not a folder";

  KillPageProcesses();
  progress.clear();
  Visit(server.Url("/second"));

  EXPECT_TRUE(PageLoads()) << testing::PrintToString(progress);
  EXPECT_EQ(server.CountOf("/second"), 1);
  EXPECT_EQ(Notice(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Causes, CheckedLaunchTest,
    testing::Values(BlockCase{"data_folder_a_file", DataFolder, ", nie jest folderem"},
                    BlockCase{"media_keys_a_file", MediaKeysFolder, ", nie jest folderem"},
                    BlockCase{"runtime_folder_a_file", RuntimeFolder, " nie jest folderem"},
                    BlockCase{"display_socket_gone", DisplaySocket, ", a piaskownica"}),
    [](const testing::TestParamInfo<BlockCase>& info) { return info.param.what; });

}  // namespace
}  // namespace webkit_tests
