#pragma once
// The part every control's peer shares: one widget, named after its control (and for
// screen readers as the control says, unless a part inside it carries that name), put into
// the area the control sits in, at the control's bounds and shown while the control is. A
// control that hides with the focus passes it on.

#include <atkmm/object.h>
#include <gtkmm/widget.h>

#include "platform/forms/Controls.h"
#include "platform/gtk/ControlArea.h"
#include "platform/gtk/KeyboardFocus.h"

namespace platform {

// What a screen reader finds under the control's name: the widget itself, or the part
// inside it that takes the focus, which the peer names (a reader hearing both would hear
// the name twice).
enum class ReaderName { OnTheWidget, OnAPartInside };

template <typename WidgetType>
class WidgetPeer : public ControlPeer {
 public:
  WidgetPeer(ControlArea& area, const TControl& control, ReaderName reader_name = ReaderName::OnTheWidget)
      : area_(area) {
    widget_.set_name(control.Name());
    if (reader_name == ReaderName::OnTheWidget && !control.AccessibleName().empty()) {
      widget_.get_accessible()->set_name(control.AccessibleName());
    }
    area_.Place(widget_, control.Bounds());
  }

  void BoundsChanged(const TRect& bounds) override { area_.Place(widget_, bounds); }
  void VisibleChanged(bool visible) override {
    if (visible) {
      widget_.show();
    } else {
      HideKeepingFocus(widget_, [this] { widget_.hide(); });
    }
  }

  [[nodiscard]] WidgetType& Widget() { return widget_; }

 protected:
  [[nodiscard]] ControlArea& Area() const { return area_; }

 private:
  ControlArea& area_;
  // Destroying the widget takes it out of the area, which outlives it.
  WidgetType widget_;
};

}  // namespace platform
