#pragma once
// A widget that holds child widgets at exact pixel positions: the form's client area and
// the inside of a panel. It asks for no minimum size of its own, so the window can be made
// smaller than its contents, which are then cut off at its edges.

#include <gtkmm/fixed.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/Controls.h"

namespace platform {

class ControlArea : public Gtk::Fixed {
 public:
  // Puts `child` at the control's bounds: its top left corner and exactly its size.
  void Place(Gtk::Widget& child, const TRect& bounds);
  // Moves `child` to the bounds' corner; its size follows its own content.
  void PlaceCorner(Gtk::Widget& child, const TRect& bounds);

  // The size the area would like when nothing else decides it.
  void SetNaturalSize(int width, int height);

  // The children, by widget name, that Tab and Shift+Tab move the focus through, in
  // order; a child not named is passed over. Empty leaves the order to GTK.
  void SetTabOrder(std::vector<std::string> names) { tab_order_ = std::move(names); }

  // The child, by widget name, whose place is painted white before it draws, as an empty
  // page is: for a child that shows nothing until it has content.
  void PaintWhiteBehind(std::string name) { white_behind_ = std::move(name); }

  // Called with the area's new size before it places its children, so that whatever the
  // children's sizes follow from is brought up to date first.
  std::function<void(int width, int height)> OnResize;

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_focus(Gtk::DirectionType direction) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  [[nodiscard]] std::vector<Gtk::Widget*> ChildrenInTabOrder();

  int natural_width_ = 0;
  int natural_height_ = 0;
  std::vector<std::string> tab_order_;
  std::string white_behind_;
};

}  // namespace platform
