#pragma once
// A push button whose click is the control's click.

#include <gtkmm/button.h>

#include "platform/gtk/WidgetPeer.h"

namespace platform {

class ButtonPeer : public WidgetPeer<Gtk::Button> {
 public:
  ButtonPeer(ControlArea& area, const TButton& button) : WidgetPeer(area, button) {
    Widget().set_label(button.Caption());
    Widget().signal_clicked().connect([&button] { button.Click(); });
  }

  void TextChanged(const std::string& caption) override { Widget().set_label(caption); }
};

}  // namespace platform
