#include "app/window_process/KeeperReports.h"

#include "app/window_process/KeeperPid.h"
#include "platform/gtk/FormWindow.h"

namespace app {

namespace {

Gtk::Window* WindowOf(platform::TForm& form) {
  auto* peer = dynamic_cast<platform::FormWindow*>(form.Peer());
  return peer != nullptr ? &peer->Window() : nullptr;
}

void NameTheKeeper(Gtk::Window& window, pid_t keeper) {
  NameKeeperAsProcess(window.get_window() ? window.get_window()->gobj() : nullptr, keeper);
}

}  // namespace

KeeperReports::KeeperReports(platform::TForm& form, const keeper::ReportSender& sender, pid_t keeper)
    : window_(WindowOf(form)), sender_(sender) {
  if (window_ != nullptr) {
    realized_ = window_->signal_realize().connect([this, keeper] { NameTheKeeper(*window_, keeper); }, true);
    NameTheKeeper(*window_, keeper);  // when it was realized already
  }
}

void KeeperReports::Report(const platform::WalkReport& report) {
  platform::WalkReport where = report;
  if (window_ != nullptr) {
    window_->get_position(where.Window.Left, where.Window.Top);
  }
  sender_.Send(where);
}

}  // namespace app
