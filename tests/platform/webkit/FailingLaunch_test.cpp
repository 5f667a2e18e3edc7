// A page process that cannot start during the walk: its sandbox fails from some moment on
// (as when the user's process limit is reached). The walk goes on: that visit shows the
// program's notice, and the next tries again. These run only inside
// gtk_support/switchable_sandbox.sh, which makes bubblewrap fail while a file exists.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "BrowserFixture.h"
#include "ProcessTree.h"
#include "gtk_support/GtkTestSupport.h"

namespace webkit_tests {
namespace {

using testing::HasSubstr;

class FailingLaunchTest : public BrowserFixture {
 protected:
  void SetUp() override {
    ASSERT_NE(failing_, nullptr) << "run these inside gtk_support/switchable_sandbox.sh";
  }

  void SandboxFails(bool fails) {
    if (fails) {
      std::ofstream{failing_};
    } else {
      std::filesystem::remove(failing_);
    }
  }

  // Kills every page process, so that the next visit needs a new one.
  void KillPageProcesses() {
    const auto running = DescendantsNamed("WebKitWebProces");
    for (const auto pid : running) {
      kill(pid, SIGKILL);
    }
    ASSERT_TRUE(RunLoopUntil(
        [&] {
          const auto now = DescendantsNamed("WebKitWebProces");
          return std::ranges::none_of(running, [&](pid_t pid) { return std::ranges::count(now, pid) > 0; });
        },
        5s));
  }

  // The notice the browser area shows in place of a page, if it shows one.
  std::string Notice() {
    for (auto* label : gtk_test_support::WidgetsOfType<Gtk::Label>(engine->Widget())) {
      if (label->is_visible()) {
        return label->get_text();
      }
    }
    return "";
  }

  const char* failing_ = std::getenv("LINKWALKER_SANDBOX_FAILS_WHILE");
};

TEST_F(FailingLaunchTest, TheVisitShowsTheNoticeAndTheNextTriesAgain) {
  server.Put("/first", Page::Html("first"));
  server.Put("/second", Page::Html("second"));
  server.Put("/third", Page::Html("third"));
  Visit(server.Url("/first"));
  ASSERT_TRUE(PageLoads());
  AwaitTheNextView();

  SandboxFails(true);
  KillPageProcesses();
  RunLoopFor(1s);  // a new process for the view waiting is tried, and fails
  progress.clear();
  Visit(server.Url("/second"));
  RunLoopFor(1s);

  EXPECT_THAT(Notice(), HasSubstr(server.Url("/second")));
  EXPECT_EQ(server.CountOf("/second"), 0);

  SandboxFails(false);
  progress.clear();
  Visit(server.Url("/third"));

  EXPECT_TRUE(PageLoads()) << testing::PrintToString(progress);
  EXPECT_EQ(server.CountOf("/third"), 1);
  EXPECT_EQ(Notice(), "");
}

}  // namespace
}  // namespace webkit_tests
