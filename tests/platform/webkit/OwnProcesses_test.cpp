// Finding WebKit's helper processes among this one's and reading how hard they work.

#include "platform/webkit/OwnProcesses.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace webkit_tests {
namespace {

using namespace std::chrono_literals;

// A child that works without end under a command name the kernel's stat line puts in
// parentheses, blanks and parentheses of its own included.
constexpr const char* kAwkwardName = "a) b (c";

class WorkingChild {
 public:
  WorkingChild() : pid_(fork()) {
    if (pid_ == 0) {
      prctl(PR_SET_NAME, kAwkwardName);
      volatile unsigned long turns = 0;
      for (;;) {
        turns = turns + 1;
      }
    }
  }
  ~WorkingChild() { End(); }
  WorkingChild(const WorkingChild&) = delete;
  WorkingChild& operator=(const WorkingChild&) = delete;
  WorkingChild(WorkingChild&&) = delete;
  WorkingChild& operator=(WorkingChild&&) = delete;

  [[nodiscard]] pid_t Pid() const { return pid_; }
  void End() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }

 private:
  pid_t pid_;
};

TEST(OwnProcessesTest, AWorkingChildIsFoundByItsNameAndItsProcessorTimeGrowsUntilItEnds) {
  WorkingChild child;
  const pid_t pid = child.Pid();
  ASSERT_GT(pid, 0);
  // Its name is set just after the fork.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (platform::OwnProcessesNamed(kAwkwardName).empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_THAT(platform::OwnProcessesNamed(kAwkwardName), testing::ElementsAre(pid));

  const auto at_first = platform::ProcessorTimeOf(pid);
  ASSERT_TRUE(at_first.has_value());
  auto now = at_first;
  while (now && *now - *at_first < 100ms && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
    now = platform::ProcessorTimeOf(pid);
  }
  ASSERT_TRUE(now.has_value());
  EXPECT_GE(*now - *at_first, 100ms) << "on a busy machine it still gets some of a processor";

  child.End();
  EXPECT_EQ(platform::ProcessorTimeOf(pid), std::nullopt);
  EXPECT_THAT(platform::OwnProcessesNamed(kAwkwardName), testing::IsEmpty());
}

}  // namespace
}  // namespace webkit_tests
