/*
 * Finds widgets and top-level windows in the running GTK application and reads where they lie.
 * Lookups take the first match and return null when there is none.
 */
#include "gtk_support/GtkTestSupport.h"

#include <gdk/gdkx.h>

namespace gtk_test_support {

Gtk::Widget* FindWidget(Gtk::Widget& root, const std::string& name) {
  for (Gtk::Widget* widget : WidgetsOfType<Gtk::Widget>(root)) {
    if (widget->get_name() == name) {
      return widget;
    }
  }
  return nullptr;
}

Gtk::Window* ShownWindowTitled(const std::string& title) {
  for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
    if (window->get_visible() && window->get_mapped() && window->get_title() == title) {
      return window;
    }
  }
  return nullptr;
}

platform::TRect PlaceInParent(Gtk::Widget& widget) {
  int x = 0;
  int y = 0;
  // Without a parent nothing is translated, so a top-level widget reports 0, 0.
  if (Gtk::Widget* parent = widget.get_parent(); parent != nullptr) {
    widget.translate_coordinates(*parent, 0, 0, x, y);
  }
  return {x, y, widget.get_allocated_width(), widget.get_allocated_height()};
}

// Needs the X11 backend and a realized widget, since get_window() is null before that.
unsigned long XWindowId(Gtk::Widget& window) { return GDK_WINDOW_XID(window.get_window()->gobj()); }

}  // namespace gtk_test_support
