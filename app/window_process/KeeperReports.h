#pragma once
// The window's side of the keeper: each step goes to the keeper with the window's place on
// screen, and on X11 the window names the keeper as its process, the one the desktop
// started and sends its signals to.

#include <gtkmm/window.h>
#include <sigc++/connection.h>
#include <sys/types.h>

#include "keeper/ReportSender.h"
#include "platform/forms/Form.h"
#include "platform/forms/WalkReporter.h"

namespace app {

class KeeperReports : public platform::WalkReporter {
 public:
  KeeperReports(platform::TForm& form, const keeper::ReportSender& sender, pid_t keeper);
  ~KeeperReports() override { realized_.disconnect(); }
  KeeperReports(const KeeperReports&) = delete;
  KeeperReports& operator=(const KeeperReports&) = delete;
  KeeperReports(KeeperReports&&) = delete;
  KeeperReports& operator=(KeeperReports&&) = delete;

  void Report(const platform::WalkReport& report) override;

 private:
  Gtk::Window* window_;
  const keeper::ReportSender& sender_;
  sigc::connection realized_;
};

}  // namespace app
