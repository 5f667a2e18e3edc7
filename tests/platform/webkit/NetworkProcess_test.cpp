// WebKit's one network process takes every page's requests. A page can bury it in requests
// for minutes (hundreds of frames sent to new addresses every few milliseconds); a stopped
// process stands for one so buried, and the walk must go on past it. A page sending more
// requests than the process gets through buries it for real.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "BrowserFixture.h"
#include "ProcessTree.h"

namespace webkit_tests {
namespace {

constexpr const char* kNetworkProcess = "WebKitNetworkPr";

// Standard error from before the engine starts any process of WebKit's: what those processes
// write lands there too.
class StandardErrorFromTheStart {
 public:
  StandardErrorFromTheStart() { testing::internal::CaptureStderr(); }
  ~StandardErrorFromTheStart() { (void)Said(); }
  StandardErrorFromTheStart(const StandardErrorFromTheStart&) = delete;
  StandardErrorFromTheStart& operator=(const StandardErrorFromTheStart&) = delete;
  StandardErrorFromTheStart(StandardErrorFromTheStart&&) = delete;
  StandardErrorFromTheStart& operator=(StandardErrorFromTheStart&&) = delete;

  // What was written so far; the capture ends with the first call.
  const std::string& Said() {
    if (!said_) {
      said_ = testing::internal::GetCapturedStderr();
    }
    return *said_;
  }

 private:
  std::optional<std::string> said_;
};

int Occurrences(const std::string& text, const std::string& part) {
  int found = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
    ++found;
  }
  return found;
}

// A stopped network process is told once, by the program; the page processes that had loads
// in it say nothing of them.
void ExpectToldOnce(const std::string& said) {
  EXPECT_EQ(Occurrences(said, "network process was slow to answer"), 1) << said.substr(0, 2000);
  EXPECT_EQ(Occurrences(said, "WebKit encountered an internal error"), 0) << said.substr(0, 2000);
}

struct HeldCase {
  const char* name;
  std::chrono::milliseconds held_before_the_step;  // 0: it stops answering at the step
};

class NetworkProcessTest : public StandardErrorFromTheStart,
                           public BrowserFixture,
                           public testing::WithParamInterface<HeldCase> {};

TEST_P(NetworkProcessTest, AVisitAfterItStopsAnsweringGoesToANewOneAndTheHeldOneEnds) {
  server.Put("/first", Page::Html("first"));
  server.Put("/second", Page::Html("second"));
  Visit(server.Url("/first"));
  ASSERT_TRUE(PageLoads());
  const auto running = DescendantsNamed(kNetworkProcess);
  ASSERT_EQ(running.size(), 1U);

  const HeldProcesses held({running.front()});
  RunLoopFor(GetParam().held_before_the_step);
  progress.clear();
  Visit(server.Url("/second"));

  EXPECT_TRUE(PageLoads(10s)) << testing::PrintToString(progress);
  EXPECT_EQ(server.CountOf("/second"), 1);
  EXPECT_EQ(PageText(), "second");
  EXPECT_THAT(DescendantsNamed(kNetworkProcess), testing::Not(testing::Contains(held.Pids().front())));
  ExpectToldOnce(Said());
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

// 300 requests to another server every 20 ms, more than the network process gets through.
std::string RequestFlood(const std::string& origin) {
  return "<title>burza</title><script>let round = 0; setInterval(() => { round++;"
         " for (let i = 0; i < 300; i++) fetch('" +
         origin + "/' + i + '?' + round, {mode: 'no-cors'}).catch(() => {}); }, 20);</script>";
}

class NetworkProcessBuriedTest : public StandardErrorFromTheStart, public BrowserFixture {};

// A held process while the page shown floods it with requests: that page is burying it. It
// is known while it is shown: its scripts are stopped, the page staying as it is, and the
// process is replaced before the step, so the next visit is as quick as after a plain page.
// (On a quiet machine the flood buries the process for real; a busy one may starve the page
// of the processor it needs to, so the test holds the process itself.)
TEST_F(NetworkProcessBuriedTest, ThePageFloodingItIsStilledAndTheNextVisitIsOnTime) {
  const PageServer flooded(Page::Html("<p>ramka</p>"));
  server.Put("/plain", Page::Html("plain"));
  server.Put("/flood", Page::Html(RequestFlood("http://" + flooded.HostAndPort())));
  server.Put("/next", Page::Html("next"));
  Visit(server.Url("/plain"));
  ASSERT_TRUE(PageLoads());
  AwaitTheNextView();
  const auto after_plain = TimedVisit("/next");
  AwaitTheNextView();
  const auto buried = DescendantsNamed(kNetworkProcess);
  ASSERT_EQ(buried.size(), 1U);

  Visit(server.Url("/flood"));
  ASSERT_TRUE(RunLoopUntil([&] { return !flooded.Requests().empty(); }, kPatience)) << "the page floods";
  const HeldProcesses held({buried.front()});
  const bool replaced = RunLoopUntil(
      [&] {
        const auto running = DescendantsNamed(kNetworkProcess);
        return running.size() == 1 && running != buried;
      },
      kPatience);
  // The page's requests stop: a second passes without one, once those cut short have gone
  // to the new process.
  bool stilled = false;
  for (int second = 0; second < 8 && !stilled; ++second) {
    const auto seen = flooded.Requests().size();
    RunLoopFor(1s);
    stilled = flooded.Requests().size() == seen;
  }
  const std::string shown_title = webkit_web_view_get_title(ShownWebView());
  const auto after_flood = TimedVisit("/next");
  const auto said = Said();

  ASSERT_TRUE(replaced) << said;
  EXPECT_THAT(
      said, testing::HasSubstr(server.Url("/flood") + ", sends the browser's network process more requests"));
  EXPECT_THAT(said, testing::HasSubstr("its scripts are stopped"));
  EXPECT_TRUE(stilled) << flooded.Requests().size() << " requests from the page";
  EXPECT_EQ(shown_title, "burza");
  EXPECT_LE(after_flood, OnTimeBeside(after_plain)) << "after a plain page " << after_plain.count() << " ms";
  ExpectToldOnce(said);
}

// The same process held while an ordinary page is shown is left to the step: that page's
// scripts go on.
TEST_F(NetworkProcessBuriedTest, AHeldOneDoesNotStillAnOrdinaryPage) {
  server.Put("/page",
             Page::Html("<title>strona</title><script>setInterval(() => fetch('/tick'), 100);</script>"));
  server.Put("/tick", Page::Html(""));
  Visit(server.Url("/page"));
  ASSERT_TRUE(PageLoads());
  AwaitTheNextView();
  const auto running = DescendantsNamed(kNetworkProcess);
  ASSERT_EQ(running.size(), 1U);

  {
    const HeldProcesses held({running.front()});
    RunLoopFor(3s);
    EXPECT_THAT(DescendantsNamed(kNetworkProcess), testing::Contains(held.Pids().front()))
        << "not stopped while shown";
  }
  const auto ticks = server.CountOf("/tick");
  const bool ticking = RunLoopUntil([&] { return server.CountOf("/tick") > ticks + 2; }, kPatience);
  const auto said = Said();

  EXPECT_TRUE(ticking) << "the page's scripts go on, with the new process";
  EXPECT_THAT(said, testing::Not(testing::HasSubstr("its scripts are stopped")));
}

}  // namespace
}  // namespace webkit_tests
