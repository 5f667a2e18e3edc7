// Keys typed while the browser has the focus reach the page shown, on every visit: the
// view that takes a visit takes the focus along. A key the page leaves unhandled comes back
// from the page process for the widgets around the view; one page here keeps its process
// busy after its key, so that the answer comes when the next visit's view is shown.

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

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
  // Each page reports the keys it gets as /key?<its name>-<key>; a slow one then keeps its
  // process busy while the test goes on to the next visit.
  const auto page = [](bool slow) {
    return Page::Html(
        std::string("<script>addEventListener('keydown', (event) => {"
                    " const report = new XMLHttpRequest();"
                    " report.open('GET', '/key?' + location.pathname.slice(1) + '-' + event.key, false);"
                    " report.send();") +
        (slow ? " for (const end = performance.now() + 500; performance.now() < end;) {}" : "") +
        "});</script>");
  };
  server.Put("/key", Page::Html(""));
  gtk_widget_grab_focus(GTK_WIDGET(ShownWebView()));  // as when the window opens

  std::vector<std::string> keys_reported;
  struct Step {
    const char* name;
    const char* key;
    bool slow;
  };
  for (const auto& [name, key, slow] :
       {Step{"first", "a", false}, {"second", "b", true}, {"third", "c", false}, {"fourth", "d", false}}) {
    server.Put(std::string("/") + name, page(slow));
    progress.clear();
    Visit(server.Url(std::string("/") + name));
    ASSERT_TRUE(PageLoads()) << name;
    AwaitTheNextView();

    Press(key);

    const std::string reported = std::string("/key?") + name + "-" + key;
    keys_reported.push_back(reported);
    EXPECT_TRUE(ServerSees(reported))
        << "the key did not reach the page " << name
        << "; requests: " << testing::PrintToString(server.PagePaths())
        << ", focus in the view shown: " << gtk_widget_is_focus(GTK_WIDGET(ShownWebView()));
  }
  RunLoopFor(1s);  // a key that went to another page is reported meanwhile
  std::vector<std::string> keys_seen;
  for (const auto& path : server.PagePaths()) {
    if (path.starts_with("/key?")) {
      keys_seen.push_back(path);
    }
  }
  EXPECT_EQ(keys_seen, keys_reported) << "each key reaches the page shown when it was pressed, once";
}

}  // namespace
}  // namespace webkit_tests
