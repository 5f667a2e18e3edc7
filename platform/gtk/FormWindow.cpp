#include "platform/gtk/FormWindow.h"

#include <gdk/gdkkeysyms.h>

#include <utility>

namespace platform {

FormWindow::FormWindow(TForm& form)
    : form_(form), shown_{form.ClientWidth(), form.ClientHeight()}, session_end_(form) {
  window_.set_name(form.Name());
  window_.set_title(form.Caption());
  window_.set_resizable(true);
  window_.set_default_size(form.ClientWidth(), form.ClientHeight());
  client_.SetNaturalSize(form.ClientWidth(), form.ClientHeight());
  window_.add(client_);
  client_.show();
  window_.signal_delete_event().connect([this](GdkEventAny* /*event*/) { return OnDeleteEvent(); });
  window_.signal_key_press_event().connect([this](GdkEventKey* event) { return OnKeyPress(*event); }, false);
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

// The browser hands a key its page did not use back to the window, after the page may
// already have moved the focus out of the browser for that key (Tab past its last link).
// The same press then moves the focus once, not a second time.
bool FormWindow::OnKeyPress(const GdkEventKey& event) {
  if (event.keyval != GDK_KEY_Tab && event.keyval != GDK_KEY_ISO_Left_Tab && event.keyval != GDK_KEY_KP_Tab) {
    return false;
  }
  const Gtk::Widget* focus = window_.get_focus();
  if (event.time == tab_time_ && focus != tab_focus_) {
    return true;
  }
  tab_time_ = event.time;
  tab_focus_ = focus;
  return false;
}

void FormWindow::Closed() {
  if (!session_end_.DisplayLost()) {
    window_.hide();
  }
}

void FormWindow::BoundsChanged(const TRect& bounds) { window_.move(bounds.Left, bounds.Top); }

void FormWindow::ClientSizeChanged(int width, int height) {
  client_.SetNaturalSize(width, height);
  if (std::pair{width, height} != shown_) {  // not the size the window has just taken
    window_.resize(width, height);
  }
}

}  // namespace platform
