// WebKit's one network process takes every page's requests. A page can bury it in requests
// for minutes (hundreds of frames sent to new addresses every few milliseconds); here a
// stopped process stands for one so buried, and the walk must go on past it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "BrowserFixture.h"
#include "ProcessTree.h"

namespace webkit_tests {
namespace {

constexpr const char* kNetworkProcess = "WebKitNetworkPr";

// Stops a process for the test and makes sure it ends with it.
class HeldProcess {
 public:
  explicit HeldProcess(pid_t pid) : pid_(pid) { kill(pid_, SIGSTOP); }
  ~HeldProcess() { kill(pid_, SIGKILL); }
  HeldProcess(const HeldProcess&) = delete;
  HeldProcess& operator=(const HeldProcess&) = delete;
  HeldProcess(HeldProcess&&) = delete;
  HeldProcess& operator=(HeldProcess&&) = delete;
  [[nodiscard]] pid_t Pid() const { return pid_; }

 private:
  pid_t pid_;
};

struct HeldCase {
  const char* name;
  std::chrono::milliseconds held_before_the_step;  // 0: it stops answering at the step
};

class NetworkProcessTest : public BrowserFixture, public testing::WithParamInterface<HeldCase> {};

TEST_P(NetworkProcessTest, AVisitAfterItStopsAnsweringGoesToANewOneAndTheHeldOneEnds) {
  server.Put("/first", Page::Html("first"));
  server.Put("/second", Page::Html("second"));
  Visit(server.Url("/first"));
  ASSERT_TRUE(PageLoads());
  const auto running = DescendantsNamed(kNetworkProcess);
  ASSERT_EQ(running.size(), 1U);

  const HeldProcess held(running.front());
  RunLoopFor(GetParam().held_before_the_step);
  progress.clear();
  Visit(server.Url("/second"));

  EXPECT_TRUE(PageLoads(10s)) << testing::PrintToString(progress);
  EXPECT_EQ(server.CountOf("/second"), 1);
  EXPECT_EQ(PageText(), "second");
  EXPECT_THAT(DescendantsNamed(kNetworkProcess), testing::Not(testing::Contains(held.Pid())));
}

INSTANTIATE_TEST_SUITE_P(Held, NetworkProcessTest,
                         testing::Values(HeldCase{"BeforeTheStep", 2s}, HeldCase{"FromTheStep", 0ms}),
                         [](const auto& info) { return std::string(info.param.name); });

using NetworkProcessKeptTest = BrowserFixture;

// No page of the ordinary kind has it replaced: it keeps its cookies and connections.
TEST_F(NetworkProcessKeptTest, OrdinaryVisitsKeepIt) {
  server.Put("/page", Page::Html("<p>page</p>"));
  Visit(server.Url("/page"));
  ASSERT_TRUE(PageLoads());
  const auto running = DescendantsNamed(kNetworkProcess);

  for (int visit = 0; visit < 4; ++visit) {
    progress.clear();
    Visit(server.Url("/page"));
    ASSERT_TRUE(PageLoads()) << "visit " << visit;
    RunLoopFor(300ms);
  }

  EXPECT_EQ(DescendantsNamed(kNetworkProcess), running);
}

}  // namespace
}  // namespace webkit_tests
