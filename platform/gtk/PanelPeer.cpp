/*
 * Paints a panel from its current size and stored caption at each draw, so a new caption only has
 * to queue a redraw.
 */
#include "platform/gtk/PanelPeer.h"

#include <gtkmm/stylecontext.h>

#include "platform/gtk/Drawing.h"

namespace platform {

void PanelArea::SetCaption(const std::string& caption) {
  caption_ = caption;
  queue_draw();
}

bool PanelArea::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  DrawBevel(cr);
  DrawCaption(cr);
  return ControlArea::on_draw(cr);  // the child controls, over the caption
}

// One-pixel raised edge: light at the top and left, shadow at the bottom and right.
void PanelArea::DrawBevel(const Cairo::RefPtr<Cairo::Context>& cr) const {
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  cr->save();
  cr->set_line_width(1.0);
  cr->set_source_rgb(1.0, 1.0, 1.0);
  // A one-pixel line centred on 0.5 fills exactly pixel 0; on a whole coordinate it would blur
  // over two. In a panel 100 wide the shadow at 99.5 fills column 99, and the light edge stops at
  // 99 to leave it that corner.
  cr->move_to(0.5, height - 1.0);
  cr->line_to(0.5, 0.5);
  cr->line_to(width - 1.0, 0.5);
  cr->stroke();
  cr->set_source_rgb(0.5, 0.5, 0.5);
  cr->move_to(width - 0.5, 0.0);
  cr->line_to(width - 0.5, height - 0.5);
  cr->line_to(0.0, height - 0.5);
  cr->stroke();
  cr->restore();
}

void PanelArea::DrawCaption(const Cairo::RefPtr<Cairo::Context>& cr) {
  auto layout = create_pango_layout(caption_);
  int text_width = 0;
  int text_height = 0;
  layout->get_pixel_size(text_width, text_height);
  const Gdk::RGBA color = get_style_context()->get_color(get_state_flags());
  cr->save();
  cr->set_source_rgba(color.get_red(), color.get_green(), color.get_blue(), color.get_alpha());
  // A caption wider than the panel gives a negative offset here, so it overhangs both sides about
  // equally.
  cr->move_to(WholePixel((get_allocated_width() - text_width) / 2),
              WholePixel((get_allocated_height() - text_height) / 2));
  layout->show_in_cairo_context(cr);
  cr->restore();
}

}  // namespace platform
