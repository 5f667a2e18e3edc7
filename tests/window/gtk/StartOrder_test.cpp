// The order the window is made in: the browser, whose engine starts the page process, comes
// before the form's style sheet and every other control, so the page process gets ready
// while they are made.
#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/stylecontext.h>
#include <gtkmm/window.h>

#include <cmath>
#include <memory>
#include <optional>

#include "platform/forms/Application.h"
#include "platform/gtk/GlibClock.h"
#include "platform/gtk/GtkToolkit.h"
#include "platform/webkit/BrowserPeer.h"
#include "support/LinkListFile.h"
#include "support/RecordingDialogs.h"
#include "support/ScriptedRandom.h"
#include "window/Unit1.h"

namespace window_gtk_tests {
namespace {

// Whether the form's style sheet is in place: a label in a window named as the form takes
// the form's font, 11 pixels high, from it.
bool FormStyleInPlace() {
  Gtk::Window window;
  window.set_name("Form1");
  Gtk::Label label("x");
  window.add(label);
  const Pango::FontDescription font = label.get_style_context()->get_font();
  const double size = static_cast<double>(font.get_size()) / PANGO_SCALE;
  const double dpi = label.get_screen()->get_resolution();
  return std::lround(font.get_size_is_absolute() ? size : size * dpi / 72.0) == 11;
}

class StartOrderTest : public ::testing::Test, protected testing_support::LinkListFile {
 protected:
  StartOrderTest() {
    WriteList("[info]\nrazem=1\nostatni=0\n[linki]\n0=http://127.0.0.1:1/a\n1=http://127.0.0.1:1/b\n");
  }
  ~StartOrderTest() override { RemoveList(); }
  StartOrderTest(const StartOrderTest&) = delete;
  StartOrderTest& operator=(const StartOrderTest&) = delete;

  platform::GlibClock clock;
  testing_support::RecordingDialogs dialogs;
  platform::TApplication application{clock, dialogs, "Project1"};
  testing_support::ScriptedRandom random{{29}};
};

TEST_F(StartOrderTest, TheBrowserIsMadeBeforeTheStyleSheetAndTheOtherControls) {
  std::optional<bool> style_in_place;
  std::optional<std::size_t> widgets_before;
  platform::GtkToolkit toolkit([&](platform::ControlArea& area, platform::TWebBrowser_V1& browser) {
    style_in_place = FormStyleInPlace();
    widgets_before = area.get_children().size();
    return platform::NewBrowserPeer(area, browser);
  });

  const auto form = std::make_unique<window::TForm1>(application, toolkit, random);

  ASSERT_TRUE(style_in_place.has_value()) << "no browser was made";
  EXPECT_FALSE(*style_in_place);
  EXPECT_EQ(widgets_before, 0U);
  EXPECT_TRUE(FormStyleInPlace()) << "the style sheet is in place once the window is made";
  EXPECT_NE(form->Memo1.Peer(), nullptr);
}

}  // namespace
}  // namespace window_gtk_tests
