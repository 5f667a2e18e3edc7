/*
 * Places children at fixed positions and takes over Tab between them. Children are known by widget
 * name: on_draw looks for the one to paint white behind, and ChildrenInTabOrder turns the stored
 * names into widgets afresh at each Tab press, so children may be added after the order is set. An
 * allocation reaches OnResize first and the children second.
 */
#include "platform/gtk/ControlArea.h"

#include <algorithm>

namespace platform {

void ControlArea::Place(Gtk::Widget& child, const TRect& bounds) {
  child.set_size_request(bounds.Width, bounds.Height);
  PlaceCorner(child, bounds);
}

void ControlArea::PlaceCorner(Gtk::Widget& child, const TRect& bounds) {
  // Gtk::Fixed takes a new child with put and accepts move only for a child it already holds, so
  // the same call serves for first placing and for later changes.
  if (child.get_parent() == this) {
    move(child, bounds.Left, bounds.Top);
  } else {
    put(child, bounds.Left, bounds.Top);
  }
}

void ControlArea::SetNaturalSize(int width, int height) {
  // An unchanged size asks for no new layout pass.
  if (width == natural_width_ && height == natural_height_) {
    return;
  }
  natural_width_ = width;
  natural_height_ = height;
  queue_resize();
}

void ControlArea::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = 0;
  natural = natural_width_;
}

void ControlArea::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = 0;
  natural = natural_height_;
}

void ControlArea::on_size_allocate(Gtk::Allocation& allocation) {
  if (OnResize) {
    OnResize(allocation.get_width(), allocation.get_height());
  }
  Gtk::Fixed::on_size_allocate(allocation);
}

// The white goes first, under the children.
bool ControlArea::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  for (Gtk::Widget* child : get_children()) {
    if (!white_behind_.empty() && child->get_name() == white_behind_ && child->get_visible()) {
      int left = 0;
      int top = 0;
      // The drawing context has its origin at this area's corner, so the child's own corner is
      // converted to the area's coordinates.
      child->translate_coordinates(*this, 0, 0, left, top);
      cr->save();
      cr->set_source_rgb(1.0, 1.0, 1.0);
      cr->rectangle(left, top, child->get_allocated_width(), child->get_allocated_height());
      cr->fill();
      cr->restore();
    }
  }
  return Gtk::Fixed::on_draw(cr);
}

// Tab first lets the child holding the focus move it within itself (a panel's controls, a
// page's links), then offers it to the children after that one, in the tab order.
bool ControlArea::on_focus(Gtk::DirectionType direction) {
  const bool forward = direction == Gtk::DIR_TAB_FORWARD;
  // Arrow keys and other directions, and an area without a set order, keep GTK's own handling.
  if (tab_order_.empty() || (!forward && direction != Gtk::DIR_TAB_BACKWARD)) {
    return Gtk::Fixed::on_focus(direction);
  }
  std::vector<Gtk::Widget*> order = ChildrenInTabOrder();
  if (!forward) {
    // Going backward is the same search over the reversed list: with A, B, C and the focus in B,
    // the list becomes C, B, A and the search goes on at A.
    std::reverse(order.begin(), order.end());
  }
  // Stays at the first child when the focus is outside this area, or in a child that the order
  // does not name.
  auto next = order.begin();
  if (Gtk::Widget* current = get_focus_child(); current != nullptr) {
    const auto at = std::find(order.begin(), order.end(), current);
    if (at != order.end()) {
      if (current->child_focus(direction)) {
        return true;
      }
      next = at + 1;
    }
  }
  for (; next != order.end(); ++next) {
    // Hidden and insensitive children are passed over, as is a child that finds nothing in itself
    // to focus.
    if ((*next)->get_is_drawable() && (*next)->is_sensitive() && (*next)->child_focus(direction)) {
      return true;
    }
  }
  // False tells the container around this area that the focus is leaving it, so a surrounding
  // ControlArea goes on to its own next child.
  return false;
}

std::vector<Gtk::Widget*> ControlArea::ChildrenInTabOrder() {
  const std::vector<Gtk::Widget*> children = get_children();
  std::vector<Gtk::Widget*> order;
  for (const std::string& name : tab_order_) {
    // A name without a matching child is skipped; where several children share a name, the first
    // one is taken.
    const auto child = std::find_if(children.begin(), children.end(),
                                    [&](Gtk::Widget* widget) { return widget->get_name() == name; });
    if (child != children.end()) {
      order.push_back(*child);
    }
  }
  return order;
}

}  // namespace platform
