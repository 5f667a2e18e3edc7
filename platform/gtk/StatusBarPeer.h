#pragma once
// An empty status bar with a size grip at its right end. GTK 3 has no size grip of its
// own, so the grip is a small drawn corner that starts the window's resize drag.

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>

#include "platform/gtk/WidgetPeer.h"

namespace platform {

class SizeGrip : public Gtk::DrawingArea {
 public:
  static constexpr int kWidth = 16;
  SizeGrip();

 protected:
  void on_realize() override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_button_press_event(GdkEventButton* event) override;
};

class StatusBarPeer : public WidgetPeer<Gtk::Box> {
 public:
  StatusBarPeer(ControlArea& area, const TStatusBar& status_bar);

 private:
  SizeGrip grip_;
};

}  // namespace platform
