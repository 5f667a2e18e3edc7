/*
 * Draws the gauge from the control's current values each time GTK asks, keeping only a pointer to
 * it, so the gauge must outlive the widget. Refresh passes the share done to the progress bar as
 * its fraction and queues a redraw; on_draw then paints background, bar, border and text in that
 * order, each over the one before.
 */
#include "platform/gtk/GaugePeer.h"

#include "platform/gtk/Drawing.h"

namespace platform {

namespace {

void SetColor(const Cairo::RefPtr<Cairo::Context>& cr, const TColor& color) {
  cr->set_source_rgb(color.Red / 255.0, color.Green / 255.0, color.Blue / 255.0);
}

}  // namespace

void GaugeDrawing::Show(const TGauge& gauge) {
  gauge_ = &gauge;
  Refresh();
}

void GaugeDrawing::Refresh() {
  if (gauge_ != nullptr) {
    set_fraction(gauge_->PercentDone() / 100.0);
  }
  queue_draw();
}

bool GaugeDrawing::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (gauge_ == nullptr) {
    return false;
  }
  const int width = get_allocated_width();
  const int height = get_allocated_height();
  // One pixel on each side is left to the border. Multiplying comes before the integer division: a
  // width of 52 at 33 percent gives 50 * 33 / 100 = 16, while dividing first would give 0 for
  // every share below 100.
  const int bar_width = (width - 2) * gauge_->PercentDone() / 100;

  SetColor(cr, gauge_->BackColor);
  cr->paint();
  SetColor(cr, gauge_->ForeColor);
  cr->rectangle(1, 1, bar_width, height - 2);
  cr->fill();
  cr->set_source_rgb(0, 0, 0);
  cr->set_line_width(1.0);
  // A line one pixel wide is centred on its path, so the half-pixel offset makes it fill the
  // outermost pixels exactly instead of blurring over two.
  cr->rectangle(0.5, 0.5, width - 1.0, height - 1.0);
  cr->stroke();

  // The text in the back colour where it lies on the bar, in the fore colour elsewhere.
  auto layout = create_pango_layout(gauge_->Text());
  int text_width = 0;
  int text_height = 0;
  layout->get_pixel_size(text_width, text_height);
  // Save and restore confine the clip to one call; without them the second part would be cut down
  // to the first.
  auto draw_text_clipped_to = [&](int left, int right, const TColor& color) {
    cr->save();
    cr->rectangle(left, 1, right - left, height - 2);
    cr->clip();
    SetColor(cr, color);
    cr->move_to(WholePixel((width - text_width) / 2), WholePixel((height - text_height) / 2));
    layout->show_in_cairo_context(cr);
    cr->restore();
  };
  // The whole text is drawn twice at the same place, and the two clips meet at the bar's end, so a
  // digit lying across it changes colour there.
  draw_text_clipped_to(1, 1 + bar_width, gauge_->BackColor);
  draw_text_clipped_to(1 + bar_width, width - 1, gauge_->ForeColor);
  return true;
}

}  // namespace platform
