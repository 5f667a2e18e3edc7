/*
 * Keeps a GTK label in step with its control: bounds and text flow from the control to the widget,
 * and the measured text width flows back through SetBounds.
 */
#include "platform/gtk/LabelPeer.h"

#include <gtkmm/stylecontext.h>

namespace platform {

bool OpaqueLabel::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  Gdk::RGBA background;
  if (get_style_context()->lookup_color("theme_bg_color", background)) {
    // Alpha is forced to 1 so that a translucent theme colour still covers what is behind; if the
    // theme lacks the colour, no background is painted.
    cr->set_source_rgba(background.get_red(), background.get_green(), background.get_blue(), 1.0);
    cr->paint();
  }
  return SizedByRequest::on_draw(cr);
}

LabelPeer::LabelPeer(ControlArea& area, TLabel& label) : WidgetPeer(area, label), label_(label) {
  Widget().set_xalign(0);
  Widget().set_yalign(0);
  BoundsChanged(label.Bounds());
  TextChanged(label.Caption());
}

// The width is left to the text; the height is the control's.
void LabelPeer::BoundsChanged(const TRect& bounds) {
  Widget().set_size_request(-1, bounds.Height);
  Area().PlaceCorner(Widget(), bounds);
}

void LabelPeer::TextChanged(const std::string& caption) {
  Widget().set_text(caption);
  // Measured after set_text, so the width belongs to the new caption.
  FitWidthToText();
}

void LabelPeer::FitWidthToText() {
  int minimum = 0;
  int natural = 0;
  Widget().get_preferred_width(minimum, natural);
  label_.SetBounds(label_.Left(), label_.Top(), natural, label_.Height());
}

}  // namespace platform
