#pragma once
// A browser control with the WebKit engine in a shown window, a page server, the progress
// values the control received, and what the page shown says.

#include <gtest/gtest.h>
#include <gtkmm/window.h>
#include <sys/types.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gtk_support/MainLoop.h"
#include "gtk_support/PageServer.h"
#include "gtk_support/VirtualDisplay.h"
#include "platform/forms/WebBrowser.h"
#include "platform/webkit/WebKitEngine.h"

namespace webkit_tests {

using namespace std::chrono_literals;
using gtk_test_support::Page;
using gtk_test_support::PageServer;
using gtk_test_support::RequireDisplay;
using gtk_test_support::RunLoopFor;
using gtk_test_support::RunLoopUntil;

// A visit after a troublesome page is timed against the same visit after a plain page, on
// the same machine at the same moment, so that a busy machine slows both alike. Waiting for
// a page process, to start one or for the old one to give up its page, takes several times
// what a visit to a ready view does; below kNoise the comparison says nothing (a page that
// floods the program with dialogs costs its main loop some milliseconds, more when busy).
constexpr int kTimesAPlainVisit = 4;
constexpr auto kNoise = 50ms;

// The latest a visit may reach the server when the same visit after a plain page took
// `after_plain`.
constexpr std::chrono::milliseconds OnTimeBeside(std::chrono::milliseconds after_plain) {
  return kTimesAPlainVisit * after_plain + kNoise;
}

// How long a test waits for what should come at once before it fails: only a failing test
// waits it out. 14 browsers starting together at the test command's start take seconds.
constexpr auto kPatience = 10s;

// The middle one of the times taken.
std::chrono::milliseconds Median(std::vector<std::chrono::milliseconds> times);

class BrowserFixture : public testing::Test {
 protected:
  BrowserFixture();
  ~BrowserFixture() override;

  // Navigates and expects the engine to accept the address.
  void Visit(const std::string& address);
  [[nodiscard]] bool ServerSees(const std::string& path, int times = 1,
                                std::chrono::milliseconds limit = kPatience);
  // How long after `since` the server first saw `path`; nothing when it has not.
  [[nodiscard]] std::optional<std::chrono::milliseconds> SeenAfter(
      const std::string& path, std::chrono::steady_clock::time_point since) const;
  // Visits `path` on the test server and returns how long the server took to see that
  // request; when it did not within `limit`, the test fails and the limit is returned.
  std::chrono::milliseconds TimedVisit(const std::string& path, std::chrono::milliseconds limit = kPatience);
  // Runs the loop until a page process not among `before` has started, however slowly a busy
  // machine starts it, and then for `then`.
  void AwaitNewPageProcess(const std::vector<pid_t>& before, std::chrono::milliseconds then = 1s);
  // Runs the loop until the view for the next visit has its process running, however slowly
  // a busy machine starts it, and then for a second, as at the walk's pace.
  void AwaitTheNextView();
  // The latest progress reported is -1: a load has ended.
  [[nodiscard]] bool LoadEnds(std::chrono::milliseconds limit = kPatience);
  // The progress reported ends with 100 and then -1: a page has loaded whole.
  [[nodiscard]] bool PageLoads(std::chrono::milliseconds limit = kPatience);

  // Kills every page process, so that the next visit needs a new one.
  void KillPageProcesses();
  // The notice the browser area shows in place of a page, if it shows one.
  [[nodiscard]] std::string Notice();
  // After a first page, kills every page process while `block` holds, so that the view
  // waiting and the next visit each need a new one; returns the notice that visit showed,
  // and expects nothing of it to load. Once `unblock` has run, the visit after it loads.
  std::string NoticeOfAVisitWhile(const std::function<void()>& block, const std::function<void()>& unblock);

  [[nodiscard]] WebKitWebView* ShownWebView();
  // What `script` gives on the page shown.
  std::string Evaluate(const char* script);
  // The text a person reads on the page shown, and its title.
  std::string PageText() { return Evaluate("document.body.innerText"); }
  std::string Title() { return Evaluate("document.title"); }

  // First, for the widgets below need GTK.
  const bool display_ready = (RequireDisplay(), true);
  PageServer server;
  platform::TWebBrowser_V1 browser{"WebBrowser_V11"};
  std::unique_ptr<platform::WebKitEngine> engine;
  std::vector<int> progress;
  std::vector<int> progress_max;
  Gtk::Window window;
};

}  // namespace webkit_tests
