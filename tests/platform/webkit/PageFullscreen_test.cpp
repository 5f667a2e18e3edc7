// A page may not make the window fullscreen, as it may not open windows: its
// requestFullscreen(), asked on a click, fails, and the window is never asked to go fullscreen.

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <string>

#include "BrowserFixture.h"
#include "gtk_support/GtkTestSupport.h"
#include "gtk_support/Programs.h"

namespace webkit_tests {
namespace {

// A page that asks for the whole screen for one of its parts when it is clicked anywhere,
// and says in its title what came of it: granted, or refused (the promise rejected, or no
// such call at all).
constexpr const char* kFullscreenPage =
    "<title>czeka</title><style>html, body { margin: 0; height: 100% }</style>"
    "<div id='part' style='height: 100%; background: #369'></div><script>"
    "const refused = (error) => { document.title = 'odmowa: ' + error.name; };"
    "addEventListener('click', () => {"
    "  try {"
    "    document.getElementById('part').requestFullscreen().then("
    "        () => { document.title = 'przyznany'; }, refused);"
    "  } catch (error) { refused(error); }"
    "});"
    "</script>";

class PageFullscreenTest : public BrowserFixture {
 protected:
  // Clicks the middle of the window, as a user does.
  void Click() {
    gtk_test_support::RunningProgram click({"xdotool", "mousemove", "--window",
                                            std::to_string(gtk_test_support::XWindowId(window)), "300", "200",
                                            "click", "1"});
    EXPECT_TRUE(RunLoopUntil([&] { return click.Ended(); }, 10s)) << "xdotool hung";
  }
};

TEST_F(PageFullscreenTest, ARequestOnAClickFailsAndThePageStaysInItsView) {
  server.Put("/fullscreen", Page::Html(kFullscreenPage));
  Visit(server.Url("/fullscreen"));
  ASSERT_TRUE(PageLoads());
  bool asked = false;
  g_signal_connect_after(ShownWebView(), "enter-fullscreen",
                         G_CALLBACK(+[](WebKitWebView* /*view*/, gpointer asked) -> gboolean {
                           *static_cast<bool*>(asked) = true;
                           return FALSE;
                         }),
                         &asked);

  Click();
  ASSERT_TRUE(RunLoopUntil([&] { return Title() != "czeka"; }, kPatience)) << "the click reached no page";
  EXPECT_EQ(Title().rfind("odmowa", 0), 0U) << Title();
  EXPECT_EQ(Evaluate("String(document.fullscreenElement ?? document.webkitFullscreenElement ?? null)"),
            "null");
  EXPECT_FALSE(asked) << "the window was asked to go fullscreen";
}

}  // namespace
}  // namespace webkit_tests
