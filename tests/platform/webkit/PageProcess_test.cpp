// Where and how WebKit runs the pages: in bubblewrap's sandbox, drawn in software on a
// display with no GPU, each view keeping its process; and what the walk does when those
// processes are held or crash.

#include <cairo.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "BrowserFixture.h"
#include "ProcessTree.h"

namespace webkit_tests {
namespace {

using PageProcessTest = BrowserFixture;

WebKitWebView* WebKitViewIn(Gtk::Widget& widget) {
  g_autoptr(GList) children = gtk_container_get_children(GTK_CONTAINER(widget.gobj()));
  return WEBKIT_WEB_VIEW(children->data);
}

struct Snapshot {
  cairo_surface_t* surface = nullptr;
  bool done = false;
  ~Snapshot() {
    if (surface) {
      cairo_surface_destroy(surface);
    }
  }
};

void SnapshotTaken(GObject* view, GAsyncResult* result, gpointer data) {
  auto* snapshot = static_cast<Snapshot*>(data);
  snapshot->surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
  snapshot->done = true;
}

// The colour at the middle of the surface, as red, green, blue.
std::array<int, 3> MiddleColour(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const int x = cairo_image_surface_get_width(surface) / 2;
  const int y = cairo_image_surface_get_height(surface) / 2;
  const auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
  std::uint32_t pixel = 0;
  std::memcpy(&pixel, row + x * 4, sizeof pixel);
  return {static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
          static_cast<int>(pixel & 0xff)};
}

TEST_F(PageProcessTest, PagesRunInsideTheBubblewrapSandbox) {
  server.Put("/page", Page::Html("page"));
  Visit(server.Url("/page"));
  ASSERT_TRUE(PageLoads());

  const auto page_processes = DescendantsNamed("WebKitWebProces");

  ASSERT_FALSE(page_processes.empty());
  for (const auto pid : page_processes) {
    EXPECT_THAT(AncestorNames(pid), testing::Contains("bwrap")) << "page process " << pid;
  }
}

// The page process starts with the engine, so the first visit does not wait for it; the
// blank load that starts it reaches neither the server nor the control. The second view's
// process is not started beside the first page: the walk's start costs one page process.
TEST_F(PageProcessTest, ThePageProcessStartsWithTheEngineBeforeAnyVisit) {
  ASSERT_TRUE(RunLoopUntil([] { return !DescendantsNamed("WebKitWebProces").empty(); }, 5s));
  RunLoopFor(500ms);  // its start ends

  EXPECT_EQ(DescendantsNamed("WebKitWebProces").size(), 1U);
  EXPECT_TRUE(progress.empty()) << testing::PrintToString(progress);
  EXPECT_TRUE(server.Requests().empty());

  server.Put("/page", Page::Html("page"));
  Visit(server.Url("/page"));
  ASSERT_TRUE(PageLoads());
  EXPECT_EQ(server.CountOf("/page"), 1);
  EXPECT_GE(progress.front(), 0) << testing::PrintToString(progress);
  RunLoopFor(1s);
  EXPECT_EQ(DescendantsNamed("WebKitWebProces").size(), 1U)
      << "the second view started beside the first page";

  // It starts in time for the first step, which comes 5 s after the first visit at the earliest.
  EXPECT_TRUE(RunLoopUntil([] { return DescendantsNamed("WebKitWebProces").size() == 2; }, 20s));
}

// A second visit that comes sooner (the speed-up clicked at once) starts the other view's
// process then, not when the first step would have come.
TEST_F(PageProcessTest, ASecondVisitSoonAfterTheFirstStartsTheOtherViewAtOnce) {
  server.Put("/first", Page::Html("first"));
  server.Put("/second", Page::Html("second"));
  const auto first_visit = std::chrono::steady_clock::now();
  Visit(server.Url("/first"));
  ASSERT_TRUE(PageLoads());
  ASSERT_EQ(DescendantsNamed("WebKitWebProces").size(), 1U);

  progress.clear();
  Visit(server.Url("/second"));
  EXPECT_TRUE(PageLoads());
  const auto before_its_time = first_visit + 3s - std::chrono::steady_clock::now();
  EXPECT_TRUE(RunLoopUntil([] { return DescendantsNamed("WebKitWebProces").size() == 2; },
                           std::chrono::duration_cast<std::chrono::milliseconds>(before_its_time)))
      << "the second view waited for the first step's time";
}

// A visit asked for while the first page process starts goes to it at once; WebKit tells of
// the empty page's load first, and the control hears only of the visit's.
TEST_F(PageProcessTest, AVisitSentWhileTheFirstProcessStartsIsToldLoadedOnlyOnceItsPageHas) {
  server.Put("/page", Page::Html("page"));
  Visit(server.Url("/page"));

  ASSERT_TRUE(LoadEnds()) << testing::PrintToString(progress);
  EXPECT_EQ(server.CountOf("/page"), 1) << "the end of the empty page's load told as the visit's";
  EXPECT_EQ(PageText(), "page");
  RunLoopFor(300ms);
  EXPECT_EQ(std::ranges::count(progress, -1), 1) << testing::PrintToString(progress);
}

TEST_F(PageProcessTest, AVisitAskedForWhileThePageProcessStartsOutlivesThatProcess) {
  server.Put("/page", Page::Html("page"));
  Visit(server.Url("/page"));  // the page process is still starting
  webkit_web_view_terminate_web_process(WebKitViewIn(engine->Widget()));

  ASSERT_TRUE(PageLoads()) << testing::PrintToString(progress);
  EXPECT_EQ(server.CountOf("/page"), 1);
}

// The page processes running now, in order.
std::vector<pid_t> PageProcesses() {
  auto pids = DescendantsNamed("WebKitWebProces");
  std::ranges::sort(pids);
  return pids;
}

// Two views take turns, each keeping its process: after the first page, no visit to a
// plain page starts a process or stops one, though each goes to another site.
TEST_F(PageProcessTest, VisitsAfterPlainPagesKeepTheRunningPageProcesses) {
  server.Put("/page", Page::Html("<p>page</p>"));
  const std::string port = server.HostAndPort().substr(server.HostAndPort().rfind(':'));
  const std::vector<std::string> sites{server.Url("/page"), "http://localhost" + port + "/page"};
  Visit(sites[0]);
  ASSERT_TRUE(PageLoads());
  ASSERT_TRUE(RunLoopUntil([] { return PageProcesses().size() == 2; }, 5s))
      << "the second view did not start";
  RunLoopFor(300ms);
  const auto running = PageProcesses();

  for (int visit = 0; visit < 6; ++visit) {
    progress.clear();
    Visit(sites.at((visit + 1) % 2));
    ASSERT_TRUE(PageLoads()) << "visit " << visit;
    RunLoopFor(300ms);  // the view left loads its empty page
    EXPECT_EQ(PageProcesses(), running) << "visit " << visit;
  }
  EXPECT_EQ(server.CountOf("/page"), 7);
}

// A page whose script never yields holds its process: the visits after it load in other
// processes, the held one is replaced, and no process is left over.
TEST_F(PageProcessTest, APageHoldingItsProcessHasItReplacedAndTheVisitsAfterItLoad) {
  server.Put("/plain", Page::Html("plain"));
  server.Put("/held", Page::Html("<script>for (;;) {}</script>"));
  Visit(server.Url("/plain"));
  ASSERT_TRUE(PageLoads());
  ASSERT_TRUE(RunLoopUntil([] { return PageProcesses().size() == 2; }, 5s));
  RunLoopFor(300ms);
  const auto before = PageProcesses();
  Visit(server.Url("/held"));
  ASSERT_TRUE(ServerSees("/held"));
  RunLoopFor(500ms);

  for (const auto* path : {"/plain?1", "/plain?2", "/plain?3"}) {
    server.Put(path, Page::Html(path));
    progress.clear();
    Visit(server.Url(path));
    EXPECT_TRUE(PageLoads()) << path << " " << testing::PrintToString(progress);
    RunLoopFor(2s);  // the view left is probed, and replaced if it does not answer
  }

  const auto after = PageProcesses();
  EXPECT_EQ(after.size(), 2U);
  std::vector<pid_t> kept;
  std::ranges::set_intersection(before, after, std::back_inserter(kept));
  EXPECT_EQ(kept.size(), 1U) << "the held process is replaced, the other kept";
}

// A page that leaves its process holding far more than a fresh one: the view it was in has
// that process replaced while it waits, before it is shown again, and the visit it takes
// then is as quick as one after a plain step.
TEST_F(PageProcessTest, AWaitingProcessOverItsMemoryBudgetIsReplacedAndTheNextVisitIsOnTime) {
  server.Put("/page", Page::Html("page"));
  server.Put("/heavy",
             Page::Html("<script>const kept = [];"
                        " for (let i = 0; i < 12; ++i) kept.push(new Uint8Array(16 << 20).fill(i + 1));"
                        "</script>heavy"));
  Visit(server.Url("/page"));
  ASSERT_TRUE(PageLoads());
  AwaitTheNextView();
  const auto after_plain = TimedVisit("/page");
  ASSERT_TRUE(PageLoads());
  AwaitTheNextView();
  const auto before = PageProcesses();
  progress.clear();
  Visit(server.Url("/heavy"));
  ASSERT_TRUE(PageLoads());
  const auto heavy = *std::ranges::max_element(
      before, [](pid_t one, pid_t other) { return ResidentBytes(one) < ResidentBytes(other); });

  progress.clear();
  Visit(server.Url("/page"));  // the heavy page is left
  ASSERT_TRUE(PageLoads());
  AwaitNewPageProcess(before);

  const auto running = PageProcesses();
  EXPECT_EQ(std::ranges::count(running, heavy), 0) << "the process the heavy page left is replaced";
  EXPECT_EQ(running.size(), 2U);
  progress.clear();
  const auto after_replaced = TimedVisit("/page?next");
  EXPECT_TRUE(PageLoads()) << testing::PrintToString(progress);
  EXPECT_LE(after_replaced, OnTimeBeside(after_plain))
      << "after a plain step " << after_plain.count() << " ms, after the replacement "
      << after_replaced.count() << " ms";
}

// At the start, a visit asked for while the page process starts and another right after
// it (a speed-up clicked at once): both links reach the server, in order, and the later one
// is shown.
TEST_F(PageProcessTest, VisitsAskedForAtOnceAtTheStartAreAllRequestedInOrder) {
  server.Put("/first", Page::Html("first"));
  server.Put("/second", Page::Html("second"));

  Visit(server.Url("/first"));
  RunLoopFor(10ms);
  Visit(server.Url("/second"));

  ASSERT_TRUE(PageLoads()) << testing::PrintToString(progress);
  EXPECT_EQ(server.PagePaths(), (std::vector<std::string>{"/first", "/second"}));
  EXPECT_STREQ(webkit_web_view_get_uri(WebKitViewIn(engine->Widget())), server.Url("/second").c_str());
}

// Both page processes frozen at the step: the link due is requested in a new process while
// they stay frozen, never dropped, and so is the one after it.
TEST_F(PageProcessTest, ALinkDueWhileBothPageProcessesAreFrozenIsRequestedInANewOne) {
  server.Put("/first", Page::Html("first"));
  server.Put("/due", Page::Html("due"));
  server.Put("/after", Page::Html("after"));
  Visit(server.Url("/first"));
  ASSERT_TRUE(PageLoads());
  AwaitTheNextView();
  const HeldProcesses frozen(PageProcesses());

  const auto due_after = TimedVisit("/due");
  std::cout << "the link due requested " << due_after.count() << " ms after its step\n";
  AwaitTheNextView();
  progress.clear();
  Visit(server.Url("/after"));

  EXPECT_TRUE(PageLoads()) << testing::PrintToString(progress);
  EXPECT_EQ(server.PagePaths(), (std::vector<std::string>{"/first", "/due", "/after"}));
}

// The page process waiting for the next visit crashes just before the step, and WebKit tells
// so only once the request has gone to it: the visit is about as quick as one after a plain
// step, not held up by a new process's check and start. The page shown is the one process
// busy after its load, which tells it from the waiting one. How many milliseconds late is
// left to bench/hostile.py.
TEST_F(PageProcessTest, ACrashJustBeforeAStepHoldsUpItsVisitNoLongerThanAPlainStep) {
  constexpr int kRounds = 3;
  server.Put("/page",
             Page::Html("<script>onload = () => setTimeout(() => {"
                        " for (const end = performance.now() + 300; performance.now() < end;) {} }, 0);"
                        "</script>page"));
  Visit(server.Url("/page"));
  ASSERT_TRUE(PageLoads());
  std::vector<std::chrono::milliseconds> after_plain;
  std::vector<std::chrono::milliseconds> after_crash;
  for (int round = 0; round < kRounds; ++round) {
    AwaitTheNextView();
    const auto processes = PageProcesses();
    ASSERT_EQ(processes.size(), 2U);
    const std::array ticks_before{ProcessorTicks(processes[0]), ProcessorTicks(processes[1])};
    after_plain.push_back(TimedVisit("/page"));
    AwaitTheNextView();
    ASSERT_EQ(PageProcesses(), processes) << "a plain visit keeps the processes";
    const auto busier =
        ProcessorTicks(processes[0]) - ticks_before[0] > ProcessorTicks(processes[1]) - ticks_before[1] ? 0
                                                                                                        : 1;
    kill(processes.at(1 - busier), SIGKILL);  // the one waiting for the next visit
    after_crash.push_back(TimedVisit("/page"));
    EXPECT_TRUE(PageLoads()) << "round " << round;
  }

  const auto figures = "after a crash " + testing::PrintToString(after_crash) + ", after a plain step " +
                       testing::PrintToString(after_plain);
  std::cout << figures << '\n';
  EXPECT_LE(Median(after_crash), OnTimeBeside(Median(after_plain))) << figures;
  EXPECT_EQ(server.CountOf("/page"), 1 + 2 * kRounds);
}

TEST_F(PageProcessTest, PagesAreDrawnWithoutAGpu) {
  server.Put("/green", Page::Html("<body style='margin: 0; background: rgb(0, 128, 0)'></body>"));
  Visit(server.Url("/green"));
  ASSERT_TRUE(PageLoads());

  Snapshot snapshot;
  webkit_web_view_get_snapshot(WebKitViewIn(engine->Widget()), WEBKIT_SNAPSHOT_REGION_VISIBLE,
                               WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr, SnapshotTaken, &snapshot);
  ASSERT_TRUE(RunLoopUntil([&] { return snapshot.done; }, kPatience));

  ASSERT_NE(snapshot.surface, nullptr);
  EXPECT_EQ(MiddleColour(snapshot.surface), (std::array{0, 128, 0}));
}

}  // namespace
}  // namespace webkit_tests
