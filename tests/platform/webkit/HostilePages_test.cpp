// Pages that ask for a person (dialogs, new windows, downloads, logins, printing,
// permissions) or never finish: none of them may hold up the next visit.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "BrowserFixture.h"
#include "ProcessTree.h"
#include "gtk_support/TestHome.h"

namespace webkit_tests {
namespace {

using testing::HasSubstr;

WebKitWebView* WebKitViewIn(Gtk::Widget& widget) {
  g_autoptr(GList) children = gtk_container_get_children(GTK_CONTAINER(widget.gobj()));
  return WEBKIT_WEB_VIEW(children->data);
}

// Adds to `found` what a refused download would have left under `folder`. WebKit's processes
// tidy their storage folders as they go: a folder gone meanwhile is passed over.
void FindDownloads(const std::filesystem::path& folder, std::vector<std::filesystem::path>& found) {
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const auto name = entry->path().filename().string();
    if (name.starts_with("plik") || name.starts_with("hostile")) {
      found.push_back(entry->path());
    }
    std::error_code unread;
    if (entry->is_directory(unread) && !entry->is_symlink(unread)) {
      FindDownloads(entry->path(), found);
    }
  }
}

// Files a refused download would have left anywhere in the test home.
std::vector<std::filesystem::path> DownloadedFiles() {
  std::vector<std::filesystem::path> found;
  FindDownloads(gtk_test_support::HomeFolder(), found);
  return found;
}

struct Hostile {
  const char* name;
  Page page;
};

void PrintTo(const Hostile& hostile, std::ostream* out) { *out << hostile.name; }

std::vector<Hostile> HostilePages() {
  return {
      {"alert_loop", Page::Html("<script>for (;;) alert('Wygrałeś!');</script>")},
      {"confirm_and_prompt_loop",
       Page::Html("<script>for (;;) { confirm('Na pewno?'); prompt('Imię?'); }</script>")},
      {"endless_script", Page::Html("<script>for (;;) {}</script>")},
      {"alert_on_a_timer", Page::Html("<script>setInterval(() => alert('Jeszcze raz'), 5);</script>")},
      {"pop_ups", Page::Html("<script>setInterval(() => window.open('/pop-up', '_blank'), 5);</script>")},
      {"download",
       Page::Typed("text/plain", "file", {"Content-Disposition: attachment; filename=\"plik.txt\""})},
      {"unknown_content", Page::Typed("application/octet-stream", "binary")},
      {"login", Page::Html("login", {"WWW-Authenticate: Basic realm=\"tajne\""})},
      {"print", Page::Html("<script>window.print();</script>")},
      {"endless", Page::Endless("<html><body>bez końca")},
  };
}

class HostilePageTest : public BrowserFixture, public testing::WithParamInterface<Hostile> {};

TEST_P(HostilePageTest, DoesNotHoldUpTheNextVisit) {
  constexpr int kRounds = 3;
  server.Put("/hostile", GetParam().page);
  server.Put("/pop-up", Page::Html("pop-up"));
  server.Put("/next", Page::Html("next"));
  // Round by round the hostile page's visit follows a plain page, and the next visit
  // follows the hostile page: the same visit of a page, timed after each.
  std::vector<std::chrono::milliseconds> after_plain;
  std::vector<std::chrono::milliseconds> after_hostile;
  (void)TimedVisit("/next", 10s);
  ASSERT_TRUE(PageLoads(10s)) << testing::PrintToString(progress);
  for (int round = 0; round < kRounds; ++round) {
    AwaitTheNextView();
    after_plain.push_back(TimedVisit("/hostile"));
    // The page does its worst; at the walk's pace the next visit comes 5 s later, and the
    // view that takes it has long started its process.
    AwaitTheNextView();
    progress.clear();
    after_hostile.push_back(TimedVisit("/next", 1s));
    EXPECT_TRUE(PageLoads()) << testing::PrintToString(progress);
    EXPECT_EQ(std::ranges::count(progress, -1), 1) << "the end of the hostile page's load was reported too";
  }

  EXPECT_LE(Median(after_hostile), OnTimeBeside(Median(after_plain)))
      << "after the hostile page " << testing::PrintToString(after_hostile) << ", after a plain page "
      << testing::PrintToString(after_plain);
  EXPECT_EQ(server.CountOf("/pop-up"), 0);
  EXPECT_THAT(DownloadedFiles(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Pages, HostilePageTest, testing::ValuesIn(HostilePages()),
                         [](const auto& info) { return std::string(info.param.name); });

// Each dialog a page raises takes the program's own main loop a moment. A page the walk
// has left that goes on raising them holds its process, and is stopped at its next one
// rather than when the empty page it is sent has not come in time.
class LeftPageTest : public BrowserFixture {};

TEST_F(LeftPageTest, StillRaisingDialogsIsStoppedAtItsNextOne) {
  // The page reports every 20th dialog, the request blocking its script until it is seen.
  server.Put("/dialogs",
             Page::Html("<script>for (let n = 1;; ++n) { alert(n); if (n % 20 == 0) {"
                        " const report = new XMLHttpRequest();"
                        " report.open('GET', '/dialog?' + n, false); report.send(); } }</script>"));
  server.Put("/dialog", Page::Html(""));
  server.Put("/next", Page::Html("next"));
  (void)TimedVisit("/next", 10s);
  ASSERT_TRUE(PageLoads(10s));
  AwaitTheNextView();
  Visit(server.Url("/dialogs"));
  ASSERT_TRUE(ServerSees("/dialog?100")) << "the page raises dialogs";
  AwaitTheNextView();

  (void)TimedVisit("/next");
  // Longer than the page left is given to show the empty page: what it raised meanwhile
  // has been reported.
  RunLoopFor(3s);

  const auto requests = server.Requests();
  const auto next = std::ranges::find_if(requests.rbegin(), requests.rend(),
                                         [](const auto& request) { return request.path == "/next"; });
  const auto reported_after = std::count_if(
      requests.rbegin(), next, [](const auto& request) { return request.path.starts_with("/dialog?"); });
  // One report may have been on its way.
  EXPECT_LE(reported_after, 1) << "the page left went on raising dialogs";
}

class PageRequestTest : public BrowserFixture {
 protected:
  // Loads a page whose script reports its findings by requesting /report?<findings>.
  std::string Findings(const std::string& script) {
    server.Put("/page", Page::Html("<script>const report = (found) => fetch('/report?' + found);" + script +
                                   "</script>"));
    server.Put("/report", Page::Html(""));
    Visit(server.Url("/page"));
    std::string findings = "no report";
    RunLoopUntil(
        [&] {
          for (const auto& request : server.Requests()) {
            if (request.path.starts_with("/report?")) {
              findings = request.path.substr(std::string("/report?").size());
              return true;
            }
          }
          return false;
        },
        3s);
    return findings;
  }
};

TEST_F(PageRequestTest, DialogsAreAnsweredOkCancelCancel) {
  EXPECT_EQ(Findings("alert('a'); report('confirm=' + confirm('c') + '&prompt=' + prompt('p', 'tak'));"),
            "confirm=false&prompt=null");
}

TEST_F(PageRequestTest, LocationIsDenied) {
  EXPECT_EQ(Findings("navigator.geolocation.getCurrentPosition(() => report('granted'),"
                     " (error) => report('refused=' + error.code));"),
            "refused=1");  // PERMISSION_DENIED
}

TEST_F(PageRequestTest, NotificationsAreDenied) {
  EXPECT_EQ(Findings("Notification.requestPermission().then((answer) => report(answer));"), "denied");
}

TEST_F(PageRequestTest, CameraIsDenied) {
  // The test machine has no camera; WebKit's stand-in devices make the page ask for one.
  auto* web_view = WebKitViewIn(engine->Widget());
  auto* settings = webkit_web_view_get_settings(web_view);
  webkit_settings_set_enable_media_stream(settings, TRUE);
  webkit_settings_set_enable_mock_capture_devices(settings, TRUE);

  EXPECT_EQ(Findings("navigator.mediaDevices.getUserMedia({video: true}).then(() => report('granted'),"
                     " (error) => report(error.name));"),
            "NotAllowedError");
}

// The next visit may come at once, before WebKit has noticed the crash, or after.
class CrashedPageProcessTest : public BrowserFixture,
                               public testing::WithParamInterface<std::chrono::milliseconds> {};

TEST_P(CrashedPageProcessTest, IsReplacedForTheNextVisit) {
  server.Put("/first", Page::Html("first"));
  server.Put("/next", Page::Html("next"));
  progress.clear();
  (void)TimedVisit("/first", 10s);
  ASSERT_TRUE(PageLoads(10s));
  // One killed while it starts would make WebKit end the program.
  AwaitTheNextView();
  const auto page_processes = DescendantsNamed("WebKitWebProces");

  testing::internal::CaptureStderr();
  for (const auto pid : page_processes) {
    kill(pid, SIGKILL);
  }
  const auto killed_ones_gone = [&] {
    const auto now = DescendantsNamed("WebKitWebProces");
    return std::ranges::none_of(page_processes, [&](pid_t pid) { return std::ranges::count(now, pid) > 0; });
  };
  ASSERT_TRUE(RunLoopUntil(killed_ones_gone, kPatience));
  if (GetParam() > 0ms) {
    // The waiting view starts a new process once it sees its own end.
    AwaitNewPageProcess(page_processes, GetParam());
  }
  progress.clear();
  // Requested once and loaded whenever it comes: on a busy machine the new processes' start
  // alone may take seconds. How soon after every process was killed is left to
  // bench/hostile.py, as one visit beside the new processes' start varies with the load.
  (void)TimedVisit("/next", 10s);
  const bool ended = PageLoads(10s);
  const auto said = testing::internal::GetCapturedStderr();

  EXPECT_TRUE(ended) << testing::PrintToString(progress);
  EXPECT_EQ(server.CountOf("/next"), 1) << said;
  // Every page process was killed, the waiting one's too; given the time, the crash has
  // been noticed.
  if (GetParam() > 0ms) {
    EXPECT_THAT(said, HasSubstr("the web page's process crashed"));
  }
}

INSTANTIATE_TEST_SUITE_P(NextVisit, CrashedPageProcessTest, testing::Values(0ms, 1000ms),
                         [](const auto& info) {
                           return "after_" + std::to_string(info.param.count()) + "ms";
                         });

}  // namespace
}  // namespace webkit_tests
