#include "platform/gtk/ControlArea.h"

namespace platform {

void ControlArea::Place(Gtk::Widget& child, const TRect& bounds) {
  child.set_size_request(bounds.Width, bounds.Height);
  PlaceCorner(child, bounds);
}

void ControlArea::PlaceCorner(Gtk::Widget& child, const TRect& bounds) {
  if (child.get_parent() == this) {
    move(child, bounds.Left, bounds.Top);
  } else {
    put(child, bounds.Left, bounds.Top);
  }
}

void ControlArea::SetNaturalSize(int width, int height) {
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

}  // namespace platform
