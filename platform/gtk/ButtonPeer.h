#pragma once
// A push button whose click is the control's click. It keeps the control's size; a
// caption too wide for it in the form's font is shown in a smaller size of that font.

#include <gtkmm/button.h>

#include "platform/gtk/SizedByRequest.h"
#include "platform/gtk/WidgetPeer.h"

namespace platform {

class ButtonPeer : public WidgetPeer<SizedByRequest<Gtk::Button, Exact::Both>> {
 public:
  ButtonPeer(ControlArea& area, const TButton& button);

  void BoundsChanged(const TRect& bounds) override;
  void TextChanged(const std::string& caption) override;

 private:
  void FitCaption(int width);

  int width_;
};

}  // namespace platform
