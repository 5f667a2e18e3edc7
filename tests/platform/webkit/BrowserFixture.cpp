/*
 * Drives a browser control in a GTK window against a test page server and checks the outcome from
 * outside: by the requests the server got, the page processes running and the labels or page
 * shown. Visits and scripts only start work; the waits run the main loop until a condition holds
 * or a limit passes. Progress reaches the tests through the control's handler and piles up across
 * visits, so a test clears it before waiting for a later load.
 */
#include "BrowserFixture.h"

#include <gmock/gmock.h>
#include <gtkmm/label.h>

#include <algorithm>
#include <csignal>

#include "ProcessTree.h"
#include "gtk_support/GtkTestSupport.h"

namespace webkit_tests {

namespace {

void OnScriptDone(GObject* web_view, GAsyncResult* result, gpointer out) {
  g_autoptr(JSCValue) value =
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(web_view), result, nullptr);
  // A failed script still yields a text, so Evaluate stops waiting at once instead of running out
  // its patience.
  g_autofree char* text = value ? jsc_value_to_string(value) : g_strdup("(the script failed)");
  *static_cast<std::optional<std::string>*>(out) = text;
}

}  // namespace

std::chrono::milliseconds Median(std::vector<std::chrono::milliseconds> times) {
  std::ranges::sort(times);
  // An even count gives the upper of the middle two: 10, 20, 30, 40 ms gives index 2, so 30 ms. An
  // empty list makes at() throw.
  return times.at(times.size() / 2);
}

BrowserFixture::BrowserFixture() {
  // Set before the engine is made, so that progress reported from its start on is recorded too.
  browser.OnProgressChange = [this](int value, int maximum) {
    progress.push_back(value);
    progress_max.push_back(maximum);
  };
  engine = std::make_unique<platform::WebKitEngine>(browser);
  window.set_default_size(672, 468);
  window.add(engine->Widget());
  window.show_all();
}

BrowserFixture::~BrowserFixture() {
  // The engine's widget leaves the window while both still exist. The engine then goes before the
  // members it reports to, as progress is declared after it and would otherwise be destroyed
  // first.
  window.remove();
  engine.reset();
}

void BrowserFixture::Visit(const std::string& address) {
  // A refusal ends only this function; the caller carries on with the test marked as failed.
  const auto refusal = engine->Navigate(address);
  ASSERT_FALSE(refusal) << *refusal;
}

bool BrowserFixture::ServerSees(const std::string& path, int times, std::chrono::milliseconds limit) {
  return RunLoopUntil([&] { return server.CountOf(path) >= times; }, limit);
}

std::optional<std::chrono::milliseconds> BrowserFixture::SeenAfter(
    const std::string& path, std::chrono::steady_clock::time_point since) const {
  for (const auto& request : server.Requests()) {
    if (request.path == path && request.when >= since) {
      // The cast cuts fractions off: 1.9 ms counts as 1.
      return std::chrono::duration_cast<std::chrono::milliseconds>(request.when - since);
    }
  }
  return std::nullopt;
}

std::chrono::milliseconds BrowserFixture::TimedVisit(const std::string& path,
                                                     std::chrono::milliseconds limit) {
  const auto asked_at = std::chrono::steady_clock::now();
  // Earlier requests for the same path are counted first, so that only a further one ends the
  // wait.
  const int seen_before = server.CountOf(path);
  Visit(server.Url(path));
  if (!ServerSees(path, seen_before + 1, limit)) {
    ADD_FAILURE() << path << " was not requested within " << limit.count() << " ms";
    return limit;
  }
  return SeenAfter(path, asked_at).value_or(limit);
}

void BrowserFixture::AwaitNewPageProcess(const std::vector<pid_t>& before, std::chrono::milliseconds then) {
  const auto new_one = [&] {
    // Linux keeps 15 characters of a process name, so WebKitWebProcess is looked for without its
    // last letter.
    return std::ranges::any_of(DescendantsNamed("WebKitWebProces"),
                               [&](pid_t pid) { return std::ranges::count(before, pid) == 0; });
  };
  EXPECT_TRUE(RunLoopUntil(new_one, 20s)) << "no new page process started";
  RunLoopFor(then);
}

void BrowserFixture::AwaitTheNextView() {
  // The two views taking turns each have their process: the shown one and the one waiting.
  EXPECT_TRUE(RunLoopUntil([] { return DescendantsNamed("WebKitWebProces").size() == 2; }, 20s))
      << "the view for the next visit has no page process";
  RunLoopFor(1s);
}

bool BrowserFixture::LoadEnds(std::chrono::milliseconds limit) {
  return RunLoopUntil([&] { return !progress.empty() && progress.back() == -1; }, limit);
}

bool BrowserFixture::PageLoads(std::chrono::milliseconds limit) {
  // Progress of 40, -1 satisfies LoadEnds but not this; 40, 100, -1 satisfies both.
  return RunLoopUntil(
      [&] { return progress.size() >= 2 && progress.end()[-2] == 100 && progress.back() == -1; }, limit);
}

void BrowserFixture::KillPageProcesses() {
  const auto running = DescendantsNamed("WebKitWebProces");
  for (const auto pid : running) {
    kill(pid, SIGKILL);
  }
  ASSERT_TRUE(RunLoopUntil(
      [&] {
        // Only the processes killed have to be gone: the engine may already have started others in
        // their place.
        const auto now = DescendantsNamed("WebKitWebProces");
        return std::ranges::none_of(running, [&](pid_t pid) { return std::ranges::count(now, pid) > 0; });
      },
      5s));
}

std::string BrowserFixture::Notice() {
  for (auto* label : gtk_test_support::WidgetsOfType<Gtk::Label>(engine->Widget())) {
    // A label inside a hidden parent is not visible either, so it is passed over.
    if (label->is_visible()) {
      return label->get_text();
    }
  }
  return "";
}

std::string BrowserFixture::NoticeOfAVisitWhile(const std::function<void()>& block,
                                                const std::function<void()>& unblock) {
  server.Put("/first", Page::Html("first"));
  server.Put("/second", Page::Html("second"));
  server.Put("/third", Page::Html("third"));
  Visit(server.Url("/first"));
  EXPECT_TRUE(PageLoads());
  AwaitTheNextView();

  // The block comes before the kill, or a replacement process could start unhindered.
  block();
  KillPageProcesses();
  RunLoopFor(1s);  // a new process for the view waiting is tried, and refused
  Visit(server.Url("/second"));
  RunLoopFor(1s);
  // Read while the block still holds, and checked only after unblock has run.
  const auto notice = Notice();
  unblock();

  EXPECT_THAT(notice, testing::HasSubstr(server.Url("/second")));
  EXPECT_EQ(server.CountOf("/second"), 0);
  // Without this the 100 and -1 left by the first page would satisfy PageLoads at once.
  progress.clear();
  Visit(server.Url("/third"));
  EXPECT_TRUE(PageLoads()) << testing::PrintToString(progress);
  EXPECT_EQ(server.CountOf("/third"), 1);
  EXPECT_EQ(Notice(), "");
  return notice;
}

WebKitWebView* BrowserFixture::ShownWebView() {
  // Frees the list but not the widgets in it: the view returned still belongs to its container.
  // Visits alternate between views, so ask again after each.
  g_autoptr(GList) children = gtk_container_get_children(GTK_CONTAINER(engine->Widget().gobj()));
  return WEBKIT_WEB_VIEW(children->data);
}

std::string BrowserFixture::Evaluate(const char* script) {
  std::optional<std::string> result;
  webkit_web_view_evaluate_javascript(ShownWebView(), script, -1, nullptr, nullptr, nullptr, OnScriptDone,
                                      &result);
  // An empty string counts as an answer, since the wait looks at whether a result is there and not
  // at its text.
  EXPECT_TRUE(RunLoopUntil([&] { return result.has_value(); }, kPatience)) << "the page did not answer";
  return result.value_or("");
}

}  // namespace webkit_tests
