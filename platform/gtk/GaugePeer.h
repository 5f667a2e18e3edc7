#pragma once
// The gauge, drawn by us: the back colour with a single-line border, the fore-colour bar
// for the share done, and the percentage centred on the bar.

#include <gtkmm/drawingarea.h>

#include "platform/forms/Gauge.h"
#include "platform/gtk/WidgetPeer.h"

namespace platform {

class GaugeDrawing : public Gtk::DrawingArea {
 public:
  void Show(const TGauge& gauge);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  const TGauge* gauge_ = nullptr;
};

class GaugePeer : public WidgetPeer<GaugeDrawing> {
 public:
  GaugePeer(ControlArea& area, const TGauge& gauge) : WidgetPeer(area, gauge) { Widget().Show(gauge); }

  void Repaint() override { Widget().queue_draw(); }
};

}  // namespace platform
