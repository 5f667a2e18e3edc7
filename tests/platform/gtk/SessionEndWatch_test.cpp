// The session's end as the main loop notices it: a signal ends the form's session on the
// loop, never in the middle of what runs when it comes (a store), once however many come;
// an open box closes, so its loop returns; the session manager's query only asks.
#include "platform/gtk/SessionEndWatch.h"

#include <gtest/gtest.h>
#include <gtkmm/application.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "gtk_support/GtkTestSupport.h"
#include "platform/forms/Form.h"
#include "platform/gtk/GlibClock.h"
#include "platform/gtk/GtkDialogs.h"
#include "platform/runtime/Errors.h"
#include "support/RecordingDialogs.h"

namespace platform_gtk_tests {
namespace {

using namespace std::chrono_literals;

// A form whose close raises SIGTERM in the middle of its store, which then fails.
class RecordingForm : public platform::TForm {
 public:
  using TForm::TForm;
  std::vector<std::string> steps;

 protected:
  void DoClose(platform::TCloseAction& /*action*/) override {
    steps.emplace_back("store begins");
    std::raise(SIGTERM);
    steps.emplace_back("store ends");
    throw platform::EIniFileException("Unable to write to /x");
  }
  void DoEndSession() override { steps.emplace_back("session ends"); }
};

template <typename DialogsType>
struct WatchedForm {
  platform::GlibClock clock;
  DialogsType dialogs;
  platform::TApplication application{clock, dialogs, "Project1"};
  RecordingForm form{application, "Form1"};
  platform::SessionEndWatch watch{form};
};

TEST(SessionEndWatch, ASignalDuringAStoreEndsTheSessionAfterItOnceForEverySignal) {
  WatchedForm<testing_support::RecordingDialogs> watched;
  watched.form.Close();  // the failed store leaves the window open
  EXPECT_EQ(watched.form.steps, std::vector<std::string>({"store begins", "store ends"}));

  gtk_test_support::RunLoopUntil([&] { return watched.form.Closed(); }, 5s);
  std::raise(SIGHUP);
  std::raise(SIGINT);
  gtk_test_support::RunLoopFor(100ms);
  EXPECT_EQ(watched.form.steps, std::vector<std::string>({"store begins", "store ends", "session ends"}));
  EXPECT_TRUE(watched.form.Closed());
  EXPECT_EQ(watched.form.ExitCode(), 0);
}

TEST(SessionEndWatch, TheSessionsEndClosesAnOpenBoxSoItsLoopReturns) {
  WatchedForm<platform::GtkDialogs> watched;
  g_timeout_add(
      100,
      [](gpointer) -> gboolean {
        std::raise(SIGTERM);
        return G_SOURCE_REMOVE;
      },
      nullptr);
  watched.dialogs.ShowMessage("Project1", "Wszystkie adresy zaliczone");  // returns once closed
  EXPECT_EQ(watched.form.steps, std::vector<std::string>({"session ends"}));
  EXPECT_TRUE(watched.form.Closed());
  EXPECT_EQ(gtk_test_support::ShownWindowTitled("Project1"), nullptr);
}

TEST(SessionEndWatch, TheSessionManagersQueryRunsTheHandlerAndKeepsTheWindow) {
  const auto application = Gtk::Application::create(Glib::ustring(), Gio::APPLICATION_NON_UNIQUE);
  WatchedForm<testing_support::RecordingDialogs> watched;
  g_signal_emit_by_name(application->gobj(), "query-end");
  EXPECT_EQ(watched.form.steps, std::vector<std::string>({"session ends"}));
  EXPECT_FALSE(watched.form.Closed());
}

}  // namespace
}  // namespace platform_gtk_tests
