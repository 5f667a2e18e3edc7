#pragma once
// A label whose width follows its text: the measured width is reported back to the
// control, its left, top and height stay as the control has them. It paints its
// background, hiding what lies behind it (the panel's caption).

#include <gtkmm/label.h>

#include "platform/gtk/SizedByRequest.h"
#include "platform/gtk/WidgetPeer.h"

namespace platform {

// Its height is the control's even when the font's line is taller.
class OpaqueLabel : public SizedByRequest<Gtk::Label, Exact::Height> {
 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
};

class LabelPeer : public WidgetPeer<OpaqueLabel> {
 public:
  LabelPeer(ControlArea& area, TLabel& label);

  void BoundsChanged(const TRect& bounds) override;
  void TextChanged(const std::string& caption) override;

 private:
  void FitWidthToText();

  TLabel& label_;
};

}  // namespace platform
