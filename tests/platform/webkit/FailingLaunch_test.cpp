// A page process that cannot start during the walk: its sandbox fails from some moment on
// (as when the user's process limit is reached). The walk goes on: that visit shows the
// program's notice, and the next tries again. These run only inside
// gtk_support/switchable_sandbox.sh, which makes bubblewrap fail while a file exists.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "BrowserFixture.h"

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

  const char* failing_ = std::getenv("LINKWALKER_SANDBOX_FAILS_WHILE");
};

TEST_F(FailingLaunchTest, TheVisitShowsTheNoticeAndTheNextTriesAgain) {
  const auto notice = NoticeOfAVisitWhile([this] { SandboxFails(true); }, [this] { SandboxFails(false); });

  EXPECT_THAT(notice, HasSubstr("Creating new namespace failed"));  // what its sandbox said
}

}  // namespace
}  // namespace webkit_tests
