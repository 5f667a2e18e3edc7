// GTK as the program starts it: screen readers name the application as its user knows it,
// while the desktop matches its windows by the application id.
#include "platform/gtk/GtkSession.h"

#include <atk/atk.h>
#include <gdk/gdk.h>
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <string>

namespace platform_gtk_tests {
namespace {

// The session's application outlives it, as the process's default one; the later tests
// make applications of their own, which become the default in its place.
class GtkSessionTest : public ::testing::Test {
 protected:
  ~GtkSessionTest() override { g_application_set_default(nullptr); }
};

TEST_F(GtkSessionTest, ScreenReadersNameTheApplicationProject1AndTheDesktopKeepsTheId) {
  const platform::GtkSession session;

  AtkObject* application = atk_get_root();
  ASSERT_NE(application, nullptr);
  EXPECT_EQ(atk_object_get_role(application), ATK_ROLE_APPLICATION);
  EXPECT_STREQ(atk_object_get_name(application), "Project1");
  // The Wayland app id and the X11 WM_CLASS name and class.
  EXPECT_STREQ(g_get_prgname(), LINKWALKER_APP_ID);
  EXPECT_STREQ(gdk_get_program_class(), LINKWALKER_APP_ID);
}

}  // namespace
}  // namespace platform_gtk_tests
