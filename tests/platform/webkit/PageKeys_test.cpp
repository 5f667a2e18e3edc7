// Keys typed while the browser has the focus reach the page shown, on every visit: the
// view that takes a visit takes the focus along.

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <string>

#include "BrowserFixture.h"
#include "gtk_support/GtkTestSupport.h"
#include "gtk_support/Programs.h"

namespace webkit_tests {
namespace {

class PageKeysTest : public BrowserFixture {
 protected:
  // Presses `key` in the window, as a user at the keyboard does.
  void Press(const std::string& key) {
    gtk_test_support::RunningProgram pressing({"xdotool", "windowfocus", "--sync",
                                               std::to_string(gtk_test_support::XWindowId(window)), "key",
                                               key});
    EXPECT_TRUE(RunLoopUntil([&] { return pressing.Ended(); }, 10s)) << "xdotool hung";
  }
};

TEST_F(PageKeysTest, ReachThePageOfEveryVisit) {
  // Each page reports the keys it gets as /key?<its name>-<key>.
  const auto page = Page::Html(
      "<script>addEventListener('keydown', (event) =>"
      " fetch('/key?' + location.pathname.slice(1) + '-' + event.key));</script>");
  server.Put("/key", Page::Html(""));
  gtk_widget_grab_focus(GTK_WIDGET(ShownWebView()));  // as when the window opens

  for (const std::string name : {"first", "second", "third", "fourth"}) {
    server.Put("/" + name, page);
    progress.clear();
    Visit(server.Url("/" + name));
    ASSERT_TRUE(PageLoads()) << name;
    AwaitTheNextView();

    Press("a");

    EXPECT_TRUE(ServerSees("/key?" + name + "-a"))
        << "the key did not reach the page " << name
        << "; requests: " << testing::PrintToString(server.PagePaths())
        << ", focus in the view shown: " << gtk_widget_is_focus(GTK_WIDGET(ShownWebView()));
  }
}

}  // namespace
}  // namespace webkit_tests
