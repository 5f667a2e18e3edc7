/*
 * Finds widgets and windows of the test's own process and reads back what was set on them. The
 * lookups walk the widget tree or GTK's list of top-levels and give null when nothing matches. The
 * X functions take the display and the window id from GTK and ask the X server for the window's
 * properties, so the window must be realized first: before that it has no GdkWindow to take an id
 * from.
 */
#include "gtk_support/GtkTestSupport.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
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
  // A top-level window has no parent, so its place stays 0,0.
  if (Gtk::Widget* parent = widget.get_parent(); parent != nullptr) {
    widget.translate_coordinates(*parent, 0, 0, x, y);
  }
  return {x, y, widget.get_allocated_width(), widget.get_allocated_height()};
}

unsigned long XWindowId(Gtk::Widget& window) { return GDK_WINDOW_XID(window.get_window()->gobj()); }

namespace {

Display* XDisplayOf(Gtk::Widget& window) { return GDK_DISPLAY_XDISPLAY(window.get_display()->gobj()); }

}  // namespace

std::vector<std::string> XWindowStates(Gtk::Widget& window) {
  Display* display = XDisplayOf(window);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  std::vector<std::string> names;
  // The length is counted in 32-bit units, so at most 64 states are read.
  const int read =
      XGetWindowProperty(display, XWindowId(window), XInternAtom(display, "_NET_WM_STATE", False), 0, 64,
                         False, XA_ATOM, &type, &format, &count, &left, &data);
  if (read != Success || data == nullptr) {
    return names;
  }
  // Xlib hands 32-bit items back as an array of long, the width of Atom.
  const auto* atoms =
      reinterpret_cast<const Atom*>(data);  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
  for (unsigned long i = 0; i < count; ++i) {
    char* name = XGetAtomName(display, atoms[i]);  // NOLINT(cppcoreguidelines-pro-bounds-pointer-arithmetic)
    names.emplace_back(name);
    XFree(name);
  }
  XFree(data);
  return names;
}

unsigned long XTransientFor(Gtk::Widget& window) {
  ::Window owner = None;
  return XGetTransientForHint(XDisplayOf(window), XWindowId(window), &owner) != 0 ? owner : 0;
}

}  // namespace gtk_test_support
