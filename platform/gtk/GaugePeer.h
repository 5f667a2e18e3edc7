#pragma once
// The gauge, drawn by us: the back colour with a single-line border, the fore-colour bar
// for the share done, and the percentage centred on the bar. It is a progress bar to GTK,
// so screen readers hear it as one, with the share done as its value.

#include <gtkmm/progressbar.h>

#include "platform/forms/Gauge.h"
#include "platform/gtk/SizedByRequest.h"
#include "platform/gtk/WidgetPeer.h"

namespace platform {

class GaugeDrawing : public SizedByRequest<Gtk::ProgressBar, Exact::Both> {
 public:
  void Show(const TGauge& gauge);
  // Brings the bar's value and drawing up to date with the gauge.
  void Refresh();

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  const TGauge* gauge_ = nullptr;
};

class GaugePeer : public WidgetPeer<GaugeDrawing> {
 public:
  GaugePeer(ControlArea& area, const TGauge& gauge) : WidgetPeer(area, gauge) { Widget().Show(gauge); }

  void Repaint() override { Widget().Refresh(); }
};

}  // namespace platform
