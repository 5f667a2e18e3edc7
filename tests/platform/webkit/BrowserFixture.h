#pragma once
// A browser control with the WebKit engine in a shown window, a page server, the progress
// values the control received, and what the page shown says.

#include <gtest/gtest.h>
#include <gtkmm/window.h>
#include <webkit2/webkit2.h>

#include <chrono>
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

// The request of a visit reaches the server this soon, whatever the page before did.
constexpr auto kOnTime = 50ms;

class BrowserFixture : public testing::Test {
 protected:
  BrowserFixture();
  ~BrowserFixture() override;

  // Navigates and expects the engine to accept the address.
  void Visit(const std::string& address);
  [[nodiscard]] bool ServerSees(const std::string& path, int times = 1, std::chrono::milliseconds limit = 3s);
  // How long after `since` the server first saw `path`; nothing when it has not.
  [[nodiscard]] std::optional<std::chrono::milliseconds> SeenAfter(
      const std::string& path, std::chrono::steady_clock::time_point since) const;
  // The latest progress reported is -1: a load has ended.
  [[nodiscard]] bool LoadEnds(std::chrono::milliseconds limit = 3s);
  // The progress reported ends with 100 and then -1: a page has loaded whole.
  [[nodiscard]] bool PageLoads(std::chrono::milliseconds limit = 3s);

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
