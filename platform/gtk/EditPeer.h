#pragma once
// A single-line edit as an editable GTK entry.

#include <gtkmm/entry.h>

#include "platform/gtk/SizedByRequest.h"
#include "platform/gtk/WidgetPeer.h"

namespace platform {

class EditPeer : public WidgetPeer<SizedByRequest<Gtk::Entry, Exact::Both>> {
 public:
  EditPeer(ControlArea& area, const TEdit& edit) : WidgetPeer(area, edit) { Widget().set_text(edit.Text()); }

  void TextChanged(const std::string& text) override { Widget().set_text(text); }
};

}  // namespace platform
