#include "platform/gtk/KeyboardFocus.h"

#include <glibmm/main.h>
#include <gtkmm/window.h>
#include <sigc++/adaptors/track_obj.h>

namespace platform {

namespace {

Gtk::Window* WindowOf(Gtk::Widget& widget) { return dynamic_cast<Gtk::Window*>(widget.get_toplevel()); }

bool HoldsFocus(Gtk::Widget& widget) {
  Gtk::Window* window = WindowOf(widget);
  Gtk::Widget* focus = window != nullptr ? window->get_focus() : nullptr;
  return focus != nullptr && (focus == &widget || focus->is_ancestor(widget));
}

}  // namespace

// The focus moves once the event that hid the widget is over: a key's release still goes
// to the widget that had the focus when it was pressed, and a browser handed the focus in
// the middle of it would not hear the next key.
void HideKeepingFocus(Gtk::Widget& widget, const std::function<void()>& hide) {
  Gtk::Window* window = HoldsFocus(widget) ? WindowOf(widget) : nullptr;
  hide();
  if (window == nullptr) {
    return;
  }
  Glib::signal_idle().connect_once(sigc::track_obj(
      [window] {
        if (window->get_focus() == nullptr) {
          window->child_focus(Gtk::DIR_TAB_FORWARD);
        }
      },
      *window));
}

}  // namespace platform
