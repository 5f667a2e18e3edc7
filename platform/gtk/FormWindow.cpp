#include "platform/gtk/FormWindow.h"

#include <utility>

namespace platform {

FormWindow::FormWindow(TForm& form) : form_(form), shown_{form.ClientWidth(), form.ClientHeight()} {
  window_.set_name(form.Name());
  window_.set_title(form.Caption());
  window_.set_resizable(true);
  window_.set_default_size(form.ClientWidth(), form.ClientHeight());
  client_.SetNaturalSize(form.ClientWidth(), form.ClientHeight());
  window_.add(client_);
  client_.show();
  window_.signal_delete_event().connect([this](GdkEventAny* /*event*/) { return OnDeleteEvent(); });
  client_.OnResize = [this](int width, int height) {
    shown_ = {width, height};
    form_.SetClientSize(width, height);
  };
}

// The form decides: a close that its handler refuses or fails leaves the window open.
bool FormWindow::OnDeleteEvent() {
  form_.Close();
  return true;
}

void FormWindow::BoundsChanged(const TRect& bounds) { window_.move(bounds.Left, bounds.Top); }

void FormWindow::ClientSizeChanged(int width, int height) {
  client_.SetNaturalSize(width, height);
  if (std::pair{width, height} != shown_) {  // not the size the window has just taken
    window_.resize(width, height);
  }
}

}  // namespace platform
