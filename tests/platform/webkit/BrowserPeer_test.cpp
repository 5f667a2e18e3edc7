// The browser control's widget on a real display before it has been given any page.
#include "platform/webkit/BrowserPeer.h"

#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "gtk_support/GtkTestSupport.h"
#include "gtk_support/Programs.h"
#include "gtk_support/VirtualDisplay.h"
#include "platform/forms/WebBrowser.h"
#include "platform/gtk/ControlArea.h"
#include "platform/runtime/ExecutablePath.h"

namespace webkit_tests {
namespace {

using namespace std::chrono_literals;

// The colour at a point of the window, as six hex digits, from a screenshot.
std::string PixelAt(Gtk::Window& window, int x, int y) {
  const std::filesystem::path shot =
      platform::FolderOf(platform::ExecutablePath()) + "webkit_blank_browser.png";
  const std::filesystem::path out = shot.string() + ".pixel";
  gtk_test_support::RunProgram(
      {"import", "-window", std::to_string(gtk_test_support::XWindowId(window)), shot});
  gtk_test_support::RunProgram({"sh", "-c",
                                "convert '" + shot.string() + "' -crop 1x1+" + std::to_string(x) + "+" +
                                    std::to_string(y) + " -format '%[hex:p{0,0}]' info: > '" + out.string() +
                                    "'"});
  std::ifstream in(out);
  std::string hex;
  in >> hex;
  std::filesystem::remove(shot);
  std::filesystem::remove(out);
  return hex.substr(0, 6);
}

TEST(BrowserPeer, TheBrowsersPlaceIsWhiteBeforeTheFirstPage) {
  gtk_test_support::RequireDisplay();
  Gtk::Window window;
  platform::ControlArea area;
  window.add(area);
  window.set_default_size(400, 300);
  platform::TWebBrowser_V1 browser{"WebBrowser_V11"};
  browser.SetBounds(0, 0, 400, 300);
  browser.AttachPeer(platform::NewBrowserPeer(area, browser));
  window.show_all();
  ASSERT_TRUE(gtk_test_support::RunLoopUntil([&] { return window.get_mapped(); }, 5s));
  // What the view draws on its own, however slowly a busy machine draws it.
  std::string middle;
  std::string corner;
  for (int look = 0; look < 40 && (middle != "FFFFFF" || corner != "FFFFFF"); ++look) {
    gtk_test_support::RunLoopFor(250ms);
    middle = PixelAt(window, 200, 150);
    corner = PixelAt(window, 5, 5);
  }
  EXPECT_EQ(middle, "FFFFFF");
  EXPECT_EQ(corner, "FFFFFF");
  browser.AttachPeer(nullptr);
}

}  // namespace
}  // namespace webkit_tests
