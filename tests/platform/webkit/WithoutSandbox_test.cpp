// The engine on a machine where WebKit's sandbox cannot start: each visit is accepted and
// the browser area names its link, why no page is shown and what to do, and no page
// process starts. These run only inside gtk_support/without_sandbox.sh.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <webkit2/webkit2.h>

#include "BrowserFixture.h"
#include "gtk_support/GtkTestSupport.h"
#include "platform/webkit/WebKitSandbox.h"

namespace webkit_tests {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

class WithoutSandboxTest : public BrowserFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::SandboxTrial().Verdict().has_value())
        << "run these inside gtk_support/without_sandbox.sh";
  }

  // The text the browser area shows in place of pages.
  std::string Shown() {
    const auto labels = gtk_test_support::WidgetsOfType<Gtk::Label>(engine->Widget());
    EXPECT_EQ(labels.size(), 1U);
    if (labels.empty() || !labels.front()->is_visible()) {
      return "";
    }
    return labels.front()->get_text();
  }

  bool WebViewShown() {
    g_autoptr(GList) children = gtk_container_get_children(GTK_CONTAINER(engine->Widget().gobj()));
    for (GList* child = children; child; child = child->next) {
      if (WEBKIT_IS_WEB_VIEW(child->data) && gtk_widget_get_visible(GTK_WIDGET(child->data))) {
        return true;
      }
    }
    return false;
  }
};

TEST_F(WithoutSandboxTest, EachVisitNamesItsLinkAndSaysWhyAndWhatToDo) {
  server.Put("/pierwsza", Page::Html("pierwsza"));
  server.Put("/druga", Page::Html("druga"));

  Visit(server.Url("/pierwsza"));
  RunLoopFor(100ms);

  EXPECT_FALSE(WebViewShown());
  EXPECT_THAT(Shown(), AllOf(HasSubstr("Strony nie mogą być wyświetlone"), HasSubstr(server.Url("/pierwsza")),
                             HasSubstr("Creating new namespace failed"),  // what the trial sandbox said
                             HasSubstr("bubblewrap"), HasSubstr("xdg-dbus-proxy"),
                             HasSubstr("kernel.apparmor_restrict_unprivileged_userns=0"),
                             HasSubstr("--security-opt seccomp=unconfined --cap-add SYS_ADMIN"),
                             HasSubstr("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1")));

  Visit(server.Url("/druga"));
  RunLoopFor(100ms);

  EXPECT_THAT(Shown(), AllOf(HasSubstr(server.Url("/druga")), Not(HasSubstr("/pierwsza"))));
}

// A page process would not start, and WebKit would end the program at once: no visit
// may ask for one, whatever its link holds.
TEST_F(WithoutSandboxTest, NoVisitLoadsAnything) {
  server.Put("/strona", Page::Html("strona"));
  for (const std::string& link : {server.Url("/strona"), std::string(), std::string("http://a b/"),
                                  std::string("<b>gruby</b> & chudy")}) {
    Visit(link);
    RunLoopFor(100ms);
    EXPECT_THAT(Shown(), HasSubstr("Ta strona nie jest pokazana: " + link));
  }
  RunLoopFor(300ms);

  EXPECT_TRUE(server.Requests().empty());
  EXPECT_TRUE(progress.empty()) << testing::PrintToString(progress);
  EXPECT_FALSE(WebViewShown());
}

}  // namespace
}  // namespace webkit_tests
