#include "platform/gtk/FormWindow.h"

namespace platform {

FormWindow::FormWindow(TForm& form) : form_(form) {
  window_.set_name(form.Name());
  window_.set_title(form.Caption());
  window_.set_resizable(true);
  window_.set_default_size(form.ClientWidth(), form.ClientHeight());
  client_.SetNaturalSize(form.ClientWidth(), form.ClientHeight());
  window_.add(client_);
  client_.show();
  window_.signal_delete_event().connect([this](GdkEventAny* /*event*/) { return OnDeleteEvent(); });
  // Before the area places its children, so they are placed for the new size at once.
  client_.signal_size_allocate().connect(
      [this](Gtk::Allocation& allocation) { OnClientAllocated(allocation); }, false);
}

// The form decides: a close that its handler refuses or fails leaves the window open.
bool FormWindow::OnDeleteEvent() {
  form_.Close();
  return true;
}

void FormWindow::OnClientAllocated(const Gtk::Allocation& allocation) {
  form_.SetClientSize(allocation.get_width(), allocation.get_height());
}

void FormWindow::BoundsChanged(const TRect& bounds) { window_.move(bounds.Left, bounds.Top); }

void FormWindow::ClientSizeChanged(int width, int height) {
  client_.SetNaturalSize(width, height);
  if (width != client_.get_allocated_width() || height != client_.get_allocated_height()) {
    window_.resize(width, height);
  }
}

}  // namespace platform
