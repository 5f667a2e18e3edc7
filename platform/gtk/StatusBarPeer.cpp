/*
 * Lets the user resize the window from the status bar's corner. The peer packs the grip only when
 * the control asks for one; the grip then draws itself and passes a left press to the toplevel
 * window as a resize drag.
 */
#include "platform/gtk/StatusBarPeer.h"

#include <gdkmm/cursor.h>
#include <gtkmm/window.h>

namespace platform {

SizeGrip::SizeGrip() {
  set_name("SizeGrip");
  set_size_request(kWidth, -1);
  add_events(Gdk::BUTTON_PRESS_MASK);
}

void SizeGrip::on_realize() {
  // The base call comes first because it creates the window that the cursor is set on.
  Gtk::DrawingArea::on_realize();
  get_window()->set_cursor(Gdk::Cursor::create(get_display(), Gdk::BOTTOM_RIGHT_CORNER));
}

// Three diagonal ridges in the bottom right corner, each a light and a shadow line.
bool SizeGrip::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double right = get_allocated_width();
  const double bottom = get_allocated_height();
  cr->set_line_width(1.0);
  for (int ridge = 0; ridge < 3; ++ridge) {
    // Reaches are 4, 8 and 12 pixels, so every ridge fits within kWidth; the white line runs one
    // pixel nearer the corner.
    const double reach = 4.0 * ridge + 4.0;
    cr->set_source_rgb(0.5, 0.5, 0.5);
    cr->move_to(right - reach, bottom);
    cr->line_to(right, bottom - reach);
    cr->stroke();
    cr->set_source_rgb(1.0, 1.0, 1.0);
    cr->move_to(right - reach + 1.0, bottom);
    cr->line_to(right, bottom - reach + 1.0);
    cr->stroke();
  }
  return true;
}

bool SizeGrip::on_button_press_event(GdkEventButton* event) {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  // A double click also arrives as GDK_2BUTTON_PRESS, which must not start a second drag;
  // returning false lets the event propagate.
  if (event->button != 1 || event->type != GDK_BUTTON_PRESS || window == nullptr) {
    return false;
  }
  // Handled by the window manager when there is one, by GDK itself otherwise.
  window->begin_resize_drag(Gdk::WINDOW_EDGE_SOUTH_EAST, static_cast<int>(event->button),
                            static_cast<int>(event->x_root), static_cast<int>(event->y_root), event->time);
  return true;
}

StatusBarPeer::StatusBarPeer(ControlArea& area, const TStatusBar& status_bar) : WidgetPeer(area, status_bar) {
  Widget().set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  if (status_bar.SizeGrip()) {
    Widget().pack_end(grip_, false, false);
    grip_.show();
  }
}

}  // namespace platform
