#pragma once
// A single-line edit as an editable GTK entry, with the program's own right-click menu.

#include <gtkmm/entry.h>

#include "platform/gtk/EditMenu.h"
#include "platform/gtk/SizedByRequest.h"
#include "platform/gtk/WidgetPeer.h"

namespace platform {

class EditPeer : public WidgetPeer<SizedByRequest<Gtk::Entry, Exact::Both>> {
 public:
  EditPeer(ControlArea& area, const TEdit& edit) : WidgetPeer(area, edit) {
    Widget().set_text(edit.Text());
    OfferEditMenu(Widget());
  }

  void TextChanged(const std::string& text) override { Widget().set_text(text); }
};

}  // namespace platform
