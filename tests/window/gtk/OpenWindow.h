#pragma once
// The main window opened with the real browser over a list of three pages from the test's
// own server, shown, and the user's keys sent to it.

#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gtk_support/GtkTestSupport.h"
#include "gtk_support/PageServer.h"
#include "gtk_support/Programs.h"
#include "linkstore/LinkStore.h"
#include "platform/forms/Application.h"
#include "platform/gtk/GlibClock.h"
#include "platform/gtk/GtkToolkit.h"
#include "platform/webkit/BrowserPeer.h"
#include "support/LinkListFile.h"
#include "support/RecordingDialogs.h"
#include "support/ScriptedRandom.h"
#include "visit/WalkTiming.h"
#include "window/Unit1.h"

namespace window_gtk_tests {

class OpenWindowTest : public ::testing::Test, protected testing_support::LinkListFile {
 public:
  [[nodiscard]] static Gtk::Window& Window() {
    Gtk::Window* window = gtk_test_support::ShownWindowTitled(":)");
    if (window == nullptr) {
      throw std::runtime_error("the main window is not shown");
    }
    return *window;
  }

 protected:
  static constexpr auto kPlainPage =
      "<!doctype html><html><head><title>Strona</title></head><body><p>Strona testowa</p></body></html>";

  // Every path of the server serves `page`. The list holds "/first", "/second", "/third"
  // and then `extra_links` long addresses.
  explicit OpenWindowTest(const std::string& page = kPlainPage, int extra_links = 0)
      : server(gtk_test_support::Page::Html(page)) {
    std::ofstream list(linkstore::LinkListPath(), std::ios::binary);
    list << "[info]\nrazem=" << 2 + extra_links << "\nostatni=0\n[linki]\n0=" << server.Url("/first")
         << "\n1=" << server.Url("/second") << "\n2=" << server.Url("/third") << "\n";
    for (int i = 3; i < 3 + extra_links; ++i) {
      list << i << "=" << server.Url("/" + std::string(120, 'x') + std::to_string(i)) << "\n";
    }
    list.close();
    form = std::make_unique<window::TForm1>(application, toolkit, random);
    platform::GtkToolkit::Show(*form);
  }
  ~OpenWindowTest() override {
    form.reset();
    RemoveList();
  }
  OpenWindowTest(const OpenWindowTest&) = delete;
  OpenWindowTest& operator=(const OpenWindowTest&) = delete;

  [[nodiscard]] static Gtk::Widget& Widget(const std::string& name) {
    Gtk::Widget* widget = gtk_test_support::FindWidget(Window(), name);
    if (widget == nullptr) {
      throw std::runtime_error("no widget named " + name);
    }
    return *widget;
  }

  // Waits until the window is up and the first page has loaded (the gauge hides at the end).
  bool WaitForFirstPage() {
    using namespace std::chrono_literals;
    return gtk_test_support::RunLoopUntil(
        [&] {
          return gtk_test_support::ShownWindowTitled(":)") != nullptr && !server.PagePaths().empty() &&
                 !form->Gauge1.Visible();
        },
        30s);
  }

  // The control whose widget holds the keyboard focus, or is the focus itself; empty when
  // no control has it.
  [[nodiscard]] std::string FocusedControl() const {
    for (Gtk::Widget* widget = Window().get_focus(); widget != nullptr; widget = widget->get_parent()) {
      for (const platform::TControl* control : form->Controls()) {
        if (widget->get_name() == control->Name()) {
          return control->Name();
        }
      }
    }
    return {};
  }

  // Gives the window the input focus, as a click on it would, and presses `keys` in turn.
  static void PressKeys(const std::vector<std::string>& keys) {
    std::vector<std::string> user{
        "xdotool", "windowfocus", "--sync", std::to_string(gtk_test_support::XWindowId(Window())),
        "key",     "--delay",     "50"};
    user.insert(user.end(), keys.begin(), keys.end());
    gtk_test_support::RunningProgram pressing(user);
    using namespace std::chrono_literals;
    EXPECT_TRUE(gtk_test_support::RunLoopUntil([&] { return pressing.Ended(); }, 10s)) << "xdotool hung";
  }

  gtk_test_support::PageServer server;
  platform::GlibClock clock;
  testing_support::RecordingDialogs dialogs;
  platform::TApplication application{clock, dialogs, "Project1"};
  // The longest wait, 34 s: the walk stays on the first page.
  testing_support::ScriptedRandom random{{visit::kNormalWaitSpread - 1}};
  platform::GtkToolkit toolkit{platform::NewBrowserPeer};
  std::unique_ptr<window::TForm1> form;
};

}  // namespace window_gtk_tests
