// The main window on an 800 x 600 screen, smaller than the window: it opens moved and
// narrowed onto the screen, and its controls are laid out for the size it got.
#include <gtest/gtest.h>
#include <gtkmm/settings.h>

#include <chrono>

#include "gtk_support/GtkTestSupport.h"
#include "window/gtk/DesktopAt144Dpi.h"
#include "window/gtk/OpenWindow.h"

namespace window_small_screen_tests {
namespace {

using namespace std::chrono_literals;
using platform::TRect;
using window_gtk_tests::DesktopAt144Dpi;
using window_gtk_tests::OpenWindowTest;

// Where the main window lies on the screen: its client area's corner and size.
TRect WindowOnScreen() {
  Gtk::Window& window = OpenWindowTest::Window();
  TRect place{0, 0, window.get_allocated_width(), window.get_allocated_height()};
  window.get_window()->get_origin(place.Left, place.Top);
  return place;
}

TEST_F(OpenWindowTest, AWindowLargerThanTheScreenOpensWhollyOnIt) {
  ASSERT_TRUE(WaitForFirstPage());
  // 872 x 554 with its frame at 192,114: too wide for 800, too low for 600 at that top.
  ASSERT_TRUE(gtk_test_support::RunLoopUntil([&] { return form->ClientWidth() == 800 - 8; }, 5s))
      << "client width " << form->ClientWidth();
  EXPECT_EQ(WindowOnScreen(), (TRect{0, 600 - 554, 792, 520}));
  ASSERT_TRUE(gtk_test_support::RunLoopUntil(
      [&] {
        return gtk_test_support::PlaceInParent(Widget("Memo1")) == (TRect{600, 33, 192, 468});
      },
      5s))
      << "the memo keeps its width at the right edge";
  EXPECT_EQ(gtk_test_support::PlaceInParent(Widget("WebBrowser_V11")), (TRect{0, 33, 600, 468}));
  EXPECT_EQ(gtk_test_support::PlaceInParent(Widget("Panel1")), (TRect{0, 0, 792, 33}));
  // The strip gives the gauge's gap and some of the countdown's room: the button and the
  // gauge stay whole in the window.
  EXPECT_EQ(gtk_test_support::PlaceInParent(Widget("Edit1")), (TRect{8, 8, 361, 21}));
  EXPECT_EQ(gtk_test_support::PlaceInParent(Widget("Button1")), (TRect{574, 8, 107, 17}));
  EXPECT_EQ(gtk_test_support::PlaceInParent(Widget("Gauge1")), (TRect{688, 8, 100, 12}));
}

class ScaledOnSmallScreenTest : public DesktopAt144Dpi, public OpenWindowTest {};

// Scaled by half again, 1296 x 780 and its frame is larger than the screen both ways: it
// takes the whole screen, the browser and the memo share what is left below the strip.
TEST_F(ScaledOnSmallScreenTest, AScaledWindowShrinksToTheScreenBothWays) {
  ASSERT_TRUE(WaitForFirstPage());
  ASSERT_TRUE(gtk_test_support::RunLoopUntil([&] { return form->ClientHeight() == 600 - 34; }, 5s))
      << "client height " << form->ClientHeight();
  EXPECT_EQ(WindowOnScreen(), (TRect{0, 0, 792, 566}));
  ASSERT_TRUE(gtk_test_support::RunLoopUntil(
      [&] {
        return gtk_test_support::PlaceInParent(Widget("Memo1")) == (TRect{792 - 288, 49, 288, 566 - 49 - 28});
      },
      5s))
      << "the memo keeps its scaled width at the right edge";
  EXPECT_EQ(gtk_test_support::PlaceInParent(Widget("StatusBar1")), (TRect{0, 566 - 28, 792, 28}));
  // Designed for 1296, the strip gives the countdown's slack and much of the address: the
  // button and the gauge are whole on the screen.
  EXPECT_EQ(gtk_test_support::PlaceInParent(Widget("Edit1")), (TRect{12, 12, 172, 31}));
  EXPECT_EQ(gtk_test_support::PlaceInParent(Widget("Button1")), (TRect{465, 12, 160, 25}));
  EXPECT_EQ(gtk_test_support::PlaceInParent(Widget("Gauge1")), (TRect{636, 12, 150, 18}));
  EXPECT_LE(gtk_test_support::PlaceInParent(Widget("Label1")).Left +
                gtk_test_support::PlaceInParent(Widget("Label1")).Width,
            465)
      << "the countdown is whole before the button";
}

}  // namespace
}  // namespace window_small_screen_tests
