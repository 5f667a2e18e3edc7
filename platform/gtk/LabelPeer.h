#pragma once
// A label whose width follows its text: the measured width is reported back to the
// control, its left, top and height stay as the control has them.

#include <gtkmm/label.h>

#include "platform/gtk/WidgetPeer.h"

namespace platform {

class LabelPeer : public WidgetPeer<Gtk::Label> {
 public:
  LabelPeer(ControlArea& area, TLabel& label);

  void BoundsChanged(const TRect& bounds) override;
  void TextChanged(const std::string& caption) override;

 private:
  void FitWidthToText();

  TLabel& label_;
};

}  // namespace platform
