// A page process due while the user's process limit leaves too little room for one: WebKit
// would end the program at the launch; the check before it shows the notice for that visit,
// and with room again the next visit loads. These run only inside
// gtk_support/unprivileged.sh: root is not held to the limit.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>

#include "BrowserFixture.h"
#include "ProcessTree.h"
#include "platform/webkit/LaunchChecks.h"

namespace webkit_tests {
namespace {

using testing::AllOf;
using testing::HasSubstr;

class ProcessLimitLaunchTest : public BrowserFixture {
 protected:
  void SetUp() override { ASSERT_NE(getuid(), 0U) << "run these inside gtk_support/unprivileged.sh"; }

  // The soft limit: lowering it and raising it again up to the hard one need no privilege.
  static void LimitTo(rlim_t tasks) {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NPROC, &limit), 0);
    limit.rlim_cur = tasks;
    ASSERT_EQ(setrlimit(RLIMIT_NPROC, &limit), 0);
  }

  // The tasks of this test's page processes and of the sandboxes they run in.
  static long PageProcessTasks() {
    std::uint64_t tasks = 0;
    for (const char* name : {"WebKitWebProces", "bwrap"}) {
      for (const pid_t pid : DescendantsNamed(name)) {
        tasks += ThreadsOf(pid);
      }
    }
    return static_cast<long>(tasks);
  }

  static rlim_t Limit() {
    rlimit limit{};
    getrlimit(RLIMIT_NPROC, &limit);
    return limit.rlim_cur;
  }
};

TEST_F(ProcessLimitLaunchTest, TheVisitShowsTheNoticeAndTheNextLoadsWithRoomAgain) {
  const rlim_t before = Limit();
  const auto block = [] {
    // Once the page processes are killed: short of the room the check asks for, and more
    // than the test's own threads need.
    LimitTo(platform::TasksOfUser(getuid()) - PageProcessTasks() + platform::kPageProcessTasks - 8);
  };

  const auto notice = NoticeOfAVisitWhile(block, [&] { LimitTo(before); });

  EXPECT_THAT(notice, AllOf(HasSubstr("limit procesów"), HasSubstr("ulimit -u")));
}

}  // namespace
}  // namespace webkit_tests
