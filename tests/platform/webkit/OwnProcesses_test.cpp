// Finding WebKit's helper processes among this one's.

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

// A child that waits without end under a command name with blanks and parentheses, as the
// kernel's lists of processes put names in parentheses.
constexpr const char* kAwkwardName = "a) b (c";

class WaitingChild {
 public:
  WaitingChild() : pid_(fork()) {
    if (pid_ == 0) {
      prctl(PR_SET_NAME, kAwkwardName);
      for (;;) {
        pause();
      }
    }
  }
  ~WaitingChild() { End(); }
  WaitingChild(const WaitingChild&) = delete;
  WaitingChild& operator=(const WaitingChild&) = delete;
  WaitingChild(WaitingChild&&) = delete;
  WaitingChild& operator=(WaitingChild&&) = delete;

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

TEST(OwnProcessesTest, AChildIsFoundByItsNameUntilItEnds) {
  WaitingChild child;
  const pid_t pid = child.Pid();
  ASSERT_GT(pid, 0);
  // Its name is set just after the fork.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (platform::OwnProcessesNamed(kAwkwardName).empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_THAT(platform::OwnProcessesNamed(kAwkwardName), testing::ElementsAre(pid));

  child.End();
  EXPECT_THAT(platform::OwnProcessesNamed(kAwkwardName), testing::IsEmpty());
}

}  // namespace
}  // namespace webkit_tests
