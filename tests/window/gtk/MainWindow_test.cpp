// The main window on a real display with the real browser: every control at its place in
// pixels, at the designed size and at twice the width; the size grip; the close; and a
// screenshot of the window on a page from a server of the test's own.
#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/settings.h>
#include <gtkmm/stylecontext.h>
#include <gtkmm/window.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "gtk_support/GtkTestSupport.h"
#include "gtk_support/PageServer.h"
#include "gtk_support/Programs.h"
#include "linkstore/LinkStore.h"
#include "platform/forms/Application.h"
#include "platform/gtk/FormStyle.h"
#include "platform/gtk/GlibClock.h"
#include "platform/gtk/GtkToolkit.h"
#include "platform/runtime/ExecutablePath.h"
#include "platform/webkit/BrowserPeer.h"
#include "support/LinkListFile.h"
#include "support/RecordingDialogs.h"
#include "support/ScriptedRandom.h"
#include "window/Unit1.h"
#include "window/gtk/DesktopAt144Dpi.h"
#include "window/gtk/OpenWindow.h"

namespace window_gtk_tests {
namespace {

using namespace gtk_test_support;

using namespace std::chrono_literals;
using gtk_test_support::Page;
using gtk_test_support::PageServer;
using platform::TRect;

// The same colour as the background in TestPage, written as PixelAt returns it; change the two
// together.
constexpr auto kPageBackground = "336699";  // the test page's colour, as the screenshot shows it
const std::string TestPage =
    "<!doctype html><html><head><title>Strona testowa</title></head>"
    "<body style='background:#336699;color:white;font:24px sans-serif'><h1>Strona testowa</h1>"
    "<p>Served by the test on 127.0.0.1.</p></body></html>";

struct Expected {
  const char* name;
  TRect place;  // relative to the widget it sits in
};

class MainWindowTest : public OpenWindowTest {
 protected:
  // Hands the page and the number of extra links on to the base fixture; LongListWindowTest uses
  // the parameter to fill the memo.
  explicit MainWindowTest(int extra_links = 0) : OpenWindowTest(TestPage, extra_links) {}

  // Waits until every shown control's widget has been placed for the form's current size.
  bool WaitForLayout() {
    // GTK places widgets from its main loop, so the loop has to run before any place is read.
    // After a timeout the check below names the controls that are still wrong, which the returned
    // false alone would not tell.
    const bool placed = RunLoopUntil([&] { return Misplaced().empty(); }, 5s);
    EXPECT_EQ(Misplaced(), "");
    return placed;
  }
  // Compares where GTK put each widget with the bounds the form holds for its control; an empty
  // result means they agree. Hidden controls are passed over, since GTK gives a hidden widget no
  // new place.
  [[nodiscard]] std::string Misplaced() const {
    std::string misplaced;
    for (platform::TControl* control : form->Controls()) {
      const TRect place = PlaceInParent(Widget(control->Name()));
      if (control->Visible() && place != control->Bounds()) {
        misplaced += control->Name() + " at " + ::testing::PrintToString(place) + " is " +
                     ::testing::PrintToString(control->Bounds()) + "; ";
      }
    }
    return misplaced;
  }

  // Uses EXPECT, not ASSERT, so one run reports each misplaced control instead of stopping at the
  // first.
  void ExpectPlaces(const std::vector<Expected>& expected) const {
    for (const auto& [name, place] : expected) {
      EXPECT_EQ(PlaceInParent(Widget(name)), place) << name;
    }
  }

  [[nodiscard]] std::string Screenshot(const std::string& name) const {
    // The picture is written beside the test executable. A failed import is reported with EXPECT
    // because ASSERT can't be used in a function that returns a value.
    const std::string path = platform::FolderOf(platform::ExecutablePath()) + name;
    EXPECT_EQ(RunProgram({"import", "-window", std::to_string(XWindowId(Window())), path}), 0)
        << "import failed";
    return path;
  }
};

// The font size of a widget's style in pixels on its screen.
int FontPixels(Gtk::Widget& widget) {
  // Pango holds sizes in units of 1/PANGO_SCALE. An absolute size is already in pixels; any other
  // is in points, 72 to the inch, so 8 points at 96 dpi come to 10.67 and round to 11.
  const Pango::FontDescription font = widget.get_style_context()->get_font();
  const double size = static_cast<double>(font.get_size()) / PANGO_SCALE;
  const double dpi = widget.get_screen()->get_resolution();
  return static_cast<int>(std::lround(font.get_size_is_absolute() ? size : size * dpi / 72.0));
}

// Label1 is left out because its width follows its text; the tests check it on its own.
const std::vector<Expected> DesignedPlaces{
    {"Panel1", {0, 0, 864, 33}},          {"Edit1", {8, 8, 361, 21}},        {"Button1", {616, 8, 107, 17}},
    {"Gauge1", {760, 8, 100, 12}},        {"StatusBar1", {0, 501, 864, 19}}, {"Memo1", {672, 33, 192, 468}},
    {"WebBrowser_V11", {0, 33, 672, 468}}};

TEST_F(MainWindowTest, EveryControlSitsAtItsPlaceInTheDesignedWindow) {
  ASSERT_TRUE(WaitForFirstPage());
  ASSERT_TRUE(WaitForLayout());
  int left = 0;
  int top = 0;
  Window().get_window()->get_origin(left, top);
  // TRect serves here to compare four numbers at once: the window's top left corner on the screen,
  // then its size.
  EXPECT_EQ(TRect(left, top, Window().get_allocated_width(), Window().get_allocated_height()),
            TRect(192, 114, 864, 520));
  ExpectPlaces(DesignedPlaces);

  // The strip's controls sit in the panel; the label is as wide as its text.
  for (const char* name : {"Edit1", "Label1", "Button1", "Gauge1"}) {
    // The places are relative to the parent widget, so they mean what the table says only if the
    // parent is the right one.
    EXPECT_EQ(Widget(name).get_parent(), &Widget("Panel1")) << name;
  }
  const TRect label = PlaceInParent(Widget("Label1"));
  // The label's width is compared with the one the form holds, as no fixed number would suit every
  // font.
  EXPECT_EQ(TRect(label.Left, label.Top, label.Width, label.Height), TRect(376, 8, form->Label1.Width(), 13));
  EXPECT_GT(label.Width, 50) << "the countdown text is shown";

  // The caption fits inside the button's border, in a smaller size if the font is wide.
  const auto captions = WidgetsOfType<Gtk::Label>(Widget("Button1"));
  // An ASSERT, because the lines below read captions[0].
  ASSERT_EQ(captions.size(), 1U);
  int captionWidth = 0;
  int captionHeight = 0;
  captions[0]->get_layout()->get_pixel_size(captionWidth, captionHeight);
  EXPECT_EQ(captions[0]->get_text(), "Jeszcze szybciej >>");
  EXPECT_GT(captionWidth, 60);
  // One pixel of border on each side of the 107 pixel button leaves 105 for the caption.
  EXPECT_LE(captionWidth, 107 - 2);

  // The form's font: "MS Sans Serif" where installed, else the desktop's, 11 pixels high.
  const Pango::FontDescription font = Widget("Edit1").get_style_context()->get_font();
  EXPECT_EQ(font.get_family(), platform::InstalledFamilyOr("MS Sans Serif"));
  EXPECT_EQ(FontPixels(Widget("Edit1")), 11);
  EXPECT_EQ(server.PagePaths(), std::vector<std::string>({"/first"}));
  EXPECT_TRUE(dialogs.Shown().empty());
}

// A long list with addresses longer than the memo is wide changes no size.
class LongListWindowTest : public MainWindowTest {
 public:
  LongListWindowTest() : MainWindowTest(400) {}
};

TEST_F(LongListWindowTest, TheMemoKeepsItsSizeWhateverItHolds) {
  ASSERT_TRUE(WaitForFirstPage());
  ASSERT_TRUE(WaitForLayout());
  // Shows that the extra links did reach the memo; without it the size checks below could pass on
  // a short list.
  EXPECT_EQ(form->Memo1.Lines.Count(), 404U);
  EXPECT_EQ(PlaceInParent(Widget("Memo1")), TRect(672, 33, 192, 468));
  // A GTK widget that asks for more room can make its window grow, so the window's size is checked
  // as well as the memo's.
  EXPECT_EQ(TRect(0, 0, Window().get_allocated_width(), Window().get_allocated_height()),
            TRect(0, 0, 864, 520));
}

// The order of the bases matters: DesktopAt144Dpi is constructed first, so the setting is in place
// before the window is made, and it is destroyed last, after the window's fixture.
class ScaledWindowTest : public DesktopAt144Dpi, public MainWindowTest {};

TEST_F(ScaledWindowTest, TheWindowAndEveryControlGrowWithTheDesktopsTextScaling) {
  ASSERT_TRUE(WaitForFirstPage());
  ASSERT_TRUE(WaitForLayout());
  // 144 / 96 is 1.5, so 864x520 becomes 1296x780.
  EXPECT_EQ(TRect(0, 0, Window().get_allocated_width(), Window().get_allocated_height()),
            TRect(0, 0, 1296, 780));
  ExpectPlaces({{"Panel1", {0, 0, 1296, 49}},
                {"Edit1", {12, 12, 541, 31}},
                {"Button1", {924, 12, 160, 25}},
                {"Gauge1", {1140, 12, 150, 18}},
                {"StatusBar1", {0, 752, 1296, 28}},
                {"Memo1", {1008, 49, 288, 703}},
                {"WebBrowser_V11", {0, 49, 1008, 703}}});
  EXPECT_EQ(FontPixels(Widget("Edit1")), 16) << "the form's font grows too";
}

TEST_F(MainWindowTest, AtTwiceTheWidthTheBrowserWidensAndTheStripStays) {
  ASSERT_TRUE(WaitForFirstPage());
  Window().resize(1728, 520);
  // The resize is only a request to the window system. The form learns its new width while the
  // loop runs, and until then WaitForLayout would find the old layout in order and return too
  // early.
  ASSERT_TRUE(RunLoopUntil([&] { return form->ClientWidth() == 1728; }, 5s));
  ASSERT_TRUE(WaitForLayout());
  ExpectPlaces({{"Panel1", {0, 0, 1728, 33}},
                {"Edit1", {8, 8, 361, 21}},
                {"Button1", {616, 8, 107, 17}},
                {"Gauge1", {760, 8, 100, 12}},
                {"StatusBar1", {0, 501, 1728, 19}},
                {"Memo1", {1536, 33, 192, 468}},
                {"WebBrowser_V11", {0, 33, 1536, 468}}});
  const TRect label = PlaceInParent(Widget("Label1"));
  // The width is set to 0 on both sides, since it depends on the text and the font.
  EXPECT_EQ(TRect(label.Left, label.Top, 0, label.Height), TRect(376, 8, 0, 13));
  const TRect grip = PlaceInParent(Widget("SizeGrip"));
  EXPECT_EQ(grip.Left + grip.Width, 1728) << "the grip stays at the bar's right end";
}

TEST_F(MainWindowTest, DraggingTheSizeGripResizesTheWindow) {
  ASSERT_TRUE(WaitForFirstPage());
  Gtk::Widget& grip = Widget("SizeGrip");
  int x = 0;
  int y = 0;
  grip.get_window()->get_origin(x, y);
  // From the grip's corner to its middle, in screen coordinates, which xdotool uses when it is
  // given no window.
  x += grip.get_allocated_width() / 2;
  y += grip.get_allocated_height() / 2;
  // xdotool runs as a program of its own while the test's loop handles the events it causes. The
  // sleeps keep the press, the move and the release apart.
  RunningProgram user({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y), "mousedown",
                       "1", "sleep", "0.1", "mousemove", "--sync", std::to_string(x + 150),
                       std::to_string(y + 80), "sleep", "0.1", "mouseup", "1"});
  ASSERT_TRUE(RunLoopUntil([&] { return user.Ended() && form->ClientWidth() == 864 + 150; }, 10s))
      << "client width " << form->ClientWidth();
  // Waited for separately, because the width may reach the form before the height does.
  ASSERT_TRUE(RunLoopUntil([&] { return form->ClientHeight() == 520 + 80; }, 5s));
  ASSERT_TRUE(WaitForLayout());
  // The browser takes the whole change: 1014 - 192 = 822 wide and 468 + 80 = 548 high. The status
  // bar keeps its height and moves down by 80.
  EXPECT_EQ(PlaceInParent(Widget("WebBrowser_V11")), TRect(0, 33, 864 + 150 - 192, 468 + 80));
  EXPECT_EQ(PlaceInParent(Widget("StatusBar1")), TRect(0, 501 + 80, 864 + 150, 19));
}

TEST_F(MainWindowTest, ClosingTheWindowStoresTheResumePositionAndHidesIt) {
  ASSERT_TRUE(WaitForFirstPage());
  Gtk::Window& window = Window();
  window.close();  // the delete event a window manager's close sends
  // GTK delivers the delete event from the main loop, so the form is not closed yet when close()
  // returns.
  ASSERT_TRUE(RunLoopUntil([&] { return form->Closed(); }, 5s));
  EXPECT_FALSE(window.get_visible());
  const std::string stored = ReadList();
  // The line end is part of the search, so that a position such as 10 would not pass for 1.
  EXPECT_NE(stored.find("ostatni=1\n"), std::string::npos) << stored;
}

// The colour at a point of a screenshot, as six hex digits.
std::string PixelAt(const std::string& image, int x, int y) {
  const std::string out = image + ".pixel";
  // ImageMagick cuts out the one pixel and prints its colour; the output goes through a file that
  // is read back and removed.
  RunProgram({"sh", "-c",
              "convert '" + image + "' -crop 1x1+" + std::to_string(x) + "+" + std::to_string(y) +
                  " -format '%[hex:p{0,0}]' info: > '" + out + "'"});
  std::ifstream in(out);
  std::string hex;
  in >> hex;
  std::filesystem::remove(out);
  // Drops any digits after the first six, such as those of an alpha channel. If nothing was read
  // the result is empty, and the caller's comparison fails.
  return hex.substr(0, 6);
}

TEST_F(MainWindowTest, TheScreenshotShowsThePageAndTheGaugeAtHalfway) {
  ASSERT_TRUE(WaitForFirstPage());
  form->WebBrowser_V11.ProgressChanged(50, 100);
  // Half progress makes the gauge visible, but its widget is mapped only once the loop has run; a
  // screenshot taken earlier could miss it.
  ASSERT_TRUE(RunLoopUntil([&] { return Widget("Gauge1").get_mapped(); }, 5s));
  RunLoopFor(300ms);  // the page and the gauge are drawn
  const std::string shot = Screenshot("window_gtk_MainWindow.png");
  std::cout << "screenshot: " << shot << '\n';
  EXPECT_EQ(PixelAt(shot, 600, 400), kPageBackground) << "the page is shown in the browser's place";
  // The gauge covers x from 760 to 859 and is filled to about the middle, so 762 lies in the
  // filled part and 857 in the empty part, both inside the border.
  EXPECT_EQ(PixelAt(shot, 762, 10), "000080") << "the gauge's bar starts navy";
  EXPECT_EQ(PixelAt(shot, 857, 10), "FFFFFF") << "and ends white";
  EXPECT_EQ(PixelAt(shot, 760, 8), "000000") << "inside a single-line border";
}

}  // namespace
}  // namespace window_gtk_tests
