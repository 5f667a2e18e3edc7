// The keyboard on the shown main window: the browser has the focus when it opens, so keys
// go to the page, and Tab and Shift+Tab move through the controls in their tab order.
#include <gtest/gtest.h>
#include <gtkmm/textview.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "OpenWindow.h"

namespace window_gtk_tests {
namespace {

using namespace std::chrono_literals;

TEST_F(OpenWindowTest, TheBrowserHasTheFocusAndSpaceLeavesThePaceAlone) {
  ASSERT_TRUE(WaitForFirstPage());
  EXPECT_EQ(FocusedControl(), "WebBrowser_V11");
  const auto wait_before = form->Timer1.Interval();
  PressKeys({"space", "Return"});
  gtk_test_support::RunLoopFor(200ms);
  EXPECT_EQ(form->Timer1.Interval(), wait_before) << "a key meant for the page sped the walk up";
  EXPECT_EQ(FocusedControl(), "WebBrowser_V11");
}

TEST_F(OpenWindowTest, TabGoesThroughTheControlsInTabOrderAndShiftTabBack) {
  ASSERT_TRUE(WaitForFirstPage());
  const std::vector<std::string> forward{"Edit1", "Button1", "Memo1", "WebBrowser_V11", "Edit1"};
  std::vector<std::string> seen;
  for (const std::string& next : forward) {
    PressKeys({"Tab"});
    gtk_test_support::RunLoopUntil([&] { return FocusedControl() == next; }, 2s);
    seen.push_back(FocusedControl());
  }
  EXPECT_EQ(seen, forward);

  const std::vector<std::string> backward{"WebBrowser_V11", "Memo1", "Button1"};
  seen.clear();
  for (const std::string& next : backward) {
    PressKeys({"shift+Tab"});
    gtk_test_support::RunLoopUntil([&] { return FocusedControl() == next; }, 2s);
    seen.push_back(FocusedControl());
  }
  EXPECT_EQ(seen, backward);
  const auto memo_text = gtk_test_support::WidgetsOfType<Gtk::TextView>(Widget("Memo1"));
  ASSERT_EQ(memo_text.size(), 1U);
  EXPECT_EQ(memo_text[0]->get_buffer()->get_text().raw().find('\t'), std::string::npos)
      << "Tab typed into the memo";
}

class PageWithLinksTest : public OpenWindowTest {
 protected:
  PageWithLinksTest()
      : OpenWindowTest(
            "<!doctype html><html><body><a href='/first'>pierwszy</a> <a "
            "href='/second'>drugi</a></body></html>") {}
};

// From the page itself Tab goes through its links, and leaves the browser once, after the
// last; Shift+Tab comes back to the page, goes through its links backwards and leaves.
TEST_F(PageWithLinksTest, TabGoesThroughThePagesLinksBeforeLeavingTheBrowser) {
  ASSERT_TRUE(WaitForFirstPage());
  const std::vector<std::pair<std::string, std::string>> steps{
      {"Tab", "WebBrowser_V11"},       {"Tab", "WebBrowser_V11"},       {"Tab", "Edit1"},
      {"shift+Tab", "WebBrowser_V11"}, {"shift+Tab", "WebBrowser_V11"}, {"shift+Tab", "WebBrowser_V11"},
      {"shift+Tab", "Memo1"}};
  std::vector<std::string> expected;
  std::vector<std::string> seen;
  for (const auto& [key, focus] : steps) {
    PressKeys({key});
    // The page answers from its own process: wait for the focus, then for a second move.
    gtk_test_support::RunLoopUntil([&] { return FocusedControl() == focus; }, 3s);
    gtk_test_support::RunLoopFor(150ms);
    expected.push_back(focus);
    seen.push_back(FocusedControl());
  }
  EXPECT_EQ(seen, expected);
}

// A page that asks its server for /key-<key> at every key it hears.
class PageThatHearsKeysTest : public OpenWindowTest, public ::testing::WithParamInterface<const char*> {
 protected:
  PageThatHearsKeysTest()
      : OpenWindowTest(
            "<!doctype html><html><body><p>Strona</p><script>addEventListener('keydown', "
            "e => fetch('/key-' + e.key));</script></body></html>") {}

  // Uses the speed-up as the test says: Space on it once it has the focus, or a click,
  // which gives it the focus too. (The focus is put there directly: a Tab out of the page
  // leaves WebKit passing the first key after the page's return on to the window.)
  void UseTheSpeedUp(const std::string& how) {
    if (how == "space") {
      Widget("Button1").grab_focus();
      ASSERT_EQ(FocusedControl(), "Button1");
      PressKeys({"space"});
      return;
    }
    int left = 0;
    int top = 0;
    Widget("Button1").translate_coordinates(Window(), 4, 4, left, top);
    gtk_test_support::RunningProgram clicking({"xdotool", "mousemove", "--window",
                                               std::to_string(gtk_test_support::XWindowId(Window())),
                                               std::to_string(left), std::to_string(top), "click", "1"});
    gtk_test_support::RunLoopUntil([&] { return clicking.Ended(); }, 10s);
  }
};

TEST_P(PageThatHearsKeysTest, WhenTheFocusedSpeedUpHidesTheBrowserTakesTheFocusAndKeysReachThePage) {
  ASSERT_TRUE(WaitForFirstPage());
  form->Timer1.SetEnabled(false);  // the walk stays on this page, whose keys the test hears
  UseTheSpeedUp(GetParam());
  gtk_test_support::RunLoopUntil([&] { return !form->Button1.Visible(); }, 5s);
  ASSERT_FALSE(form->Button1.Visible());
  EXPECT_EQ(FocusedControl(), "WebBrowser_V11");

  PressKeys({"a"});
  gtk_test_support::RunLoopUntil([&] { return server.CountOf("/key-a") > 0; }, 5s);
  EXPECT_EQ(server.CountOf("/key-a"), 1) << "the key did not reach the page";
}

INSTANTIATE_TEST_SUITE_P(SpeedUp, PageThatHearsKeysTest, ::testing::Values("space", "click"));

}  // namespace
}  // namespace window_gtk_tests
