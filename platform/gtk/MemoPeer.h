#pragma once
// A memo: an editable text view, long lines wrapped at word boundaries, no scroll bars.
// It keeps the control's size however many lines it holds.

#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include "platform/gtk/SizedByRequest.h"
#include "platform/gtk/WidgetPeer.h"

namespace platform {

class MemoPeer : public WidgetPeer<SizedByRequest<Gtk::ScrolledWindow, Exact::Both>> {
 public:
  MemoPeer(ControlArea& area, const TMemo& memo);

  void LineAdded(const std::string& line) override;

 private:
  Gtk::TextView text_;
  bool empty_ = true;
};

}  // namespace platform
