#pragma once
// What the window's GTK tests share: finding the widgets of a window by name, and where a
// widget lies; and the main loop run until something holds.

#include <gtkmm/container.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "gtk_support/MainLoop.h"
#include "platform/forms/Controls.h"

namespace platform {

// A place as a test failure prints it: "left,top width x height".
inline void PrintTo(const TRect& place, std::ostream* out) {
  *out << place.Left << "," << place.Top << " " << place.Width << "x" << place.Height;
}

}  // namespace platform

namespace gtk_test_support {

// The widget named `name` within `root` (itself included), or null.
Gtk::Widget* FindWidget(Gtk::Widget& root, const std::string& name);
// Every widget within `root` (itself included) that is a `T`.
template <typename T>
std::vector<T*> WidgetsOfType(Gtk::Widget& root) {
  std::vector<T*> found;
  std::function<void(Gtk::Widget&)> visit = [&](Gtk::Widget& widget) {
    if (auto* match = dynamic_cast<T*>(&widget)) {
      found.push_back(match);
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
      for (Gtk::Widget* child : container->get_children()) {
        visit(*child);
      }
    }
  };
  visit(root);
  return found;
}

// The shown top-level window titled `title`, or null.
Gtk::Window* ShownWindowTitled(const std::string& title);

// The widget's place relative to the widget it sits in, and its allocated size.
platform::TRect PlaceInParent(Gtk::Widget& widget);

// The X window id of a realized window, for xdotool and import.
unsigned long XWindowId(Gtk::Widget& window);

// What the desktop reads from a realized window's X properties: the names of the states
// it is asked to show the window in (_NET_WM_STATE), and the X window it belongs to
// (WM_TRANSIENT_FOR), 0 when it names none.
std::vector<std::string> XWindowStates(Gtk::Widget& window);
unsigned long XTransientFor(Gtk::Widget& window);

}  // namespace gtk_test_support
