#include "platform/gtk/EditMenu.h"

#include <glib-object.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/separatormenuitem.h>

#include <array>
#include <cstring>

namespace platform {

namespace {

enum class Edit { Cut, Copy, Paste, Delete, SelectAll };

struct EditItem {
  Edit edit;
  const char* label;  // with its mnemonic
  bool separated;     // a separator comes before it
};

constexpr std::array kItems{
    EditItem{Edit::Cut, "Wy_tnij", false},
    EditItem{Edit::Copy, "_Kopiuj", false},
    EditItem{Edit::Paste, "Wk_lej", false},
    EditItem{Edit::Delete, "_Usuń", false},
    EditItem{Edit::SelectAll, "Zaznacz _wszystko", true},
};

// What the widget holds now, and so which edits would do something.
struct TextState {
  bool editable = false;
  bool selected = false;
  bool empty = true;
  bool clipboard_has_text = false;
};

bool Usable(Edit edit, const TextState& state) {
  switch (edit) {
    case Edit::Cut:
    case Edit::Delete:
      return state.editable && state.selected;
    case Edit::Copy:
      return state.selected;
    case Edit::Paste:
      return state.editable && state.clipboard_has_text;
    case Edit::SelectAll:
      return !state.empty;
  }
  return false;
}

// GTK asks the clipboard what it holds before it builds its menu, and makes its Paste item
// usable when that is text; the item carries the name of the signal it sends.
bool ClipboardHasText(Gtk::Menu& gtk_menu) {
  for (Gtk::Widget* item : gtk_menu.get_children()) {
    const auto* signal = static_cast<const char*>(g_object_get_data(G_OBJECT(item->gobj()), "gtk-signal"));
    if (signal != nullptr && std::strcmp(signal, "paste-clipboard") == 0) {
      return item->get_sensitive();
    }
  }
  return true;  // a paste of nothing does nothing
}

// The widget's own signals for the clipboard, as a key press sends them.
void Send(Gtk::Widget& widget, const char* signal) { g_signal_emit_by_name(widget.gobj(), signal); }

const char* ClipboardSignal(Edit edit) {
  switch (edit) {
    case Edit::Cut:
      return "cut-clipboard";
    case Edit::Copy:
      return "copy-clipboard";
    default:
      return "paste-clipboard";
  }
}

void Do(Gtk::Entry& entry, Edit edit) {
  if (edit == Edit::Delete) {
    entry.delete_selection();
  } else if (edit == Edit::SelectAll) {
    entry.select_region(0, -1);
  } else {
    Send(entry, ClipboardSignal(edit));
  }
}

void Do(Gtk::TextView& view, Edit edit) {
  if (edit == Edit::Delete) {
    view.get_buffer()->erase_selection(true, view.get_editable());
  } else if (edit == Edit::SelectAll) {
    g_signal_emit_by_name(view.gobj(), "select-all", TRUE);
  } else {
    Send(view, ClipboardSignal(edit));
  }
}

TextState StateOf(Gtk::Entry& entry, Gtk::Menu& gtk_menu) {
  int start = 0;
  int end = 0;
  return {entry.get_editable(), entry.get_selection_bounds(start, end), entry.get_text_length() == 0,
          ClipboardHasText(gtk_menu)};
}

TextState StateOf(Gtk::TextView& view, Gtk::Menu& gtk_menu) {
  const auto buffer = view.get_buffer();
  return {view.get_editable(), buffer->get_has_selection(), buffer->size() == 0, ClipboardHasText(gtk_menu)};
}

// Puts our items in place of the ones GTK has just put into `menu`.
template <typename TextWidget>
void Rebuild(Gtk::Menu& menu, TextWidget& widget) {
  const TextState state = StateOf(widget, menu);
  for (Gtk::Widget* item : menu.get_children()) {
    gtk_widget_destroy(item->gobj());
  }
  for (const auto& [edit, label, separated] : kItems) {
    if (separated) {
      auto* separator = Gtk::make_managed<Gtk::SeparatorMenuItem>();
      menu.append(*separator);
      separator->show();
    }
    auto* item = Gtk::make_managed<Gtk::MenuItem>(label, true);
    item->set_sensitive(Usable(edit, state));
    // The menu belongs to the widget, which outlives it.
    item->signal_activate().connect([&widget, edit = edit] { Do(widget, edit); });
    menu.append(*item);
    item->show();
  }
}

}  // namespace

void OfferEditMenu(Gtk::Entry& entry) {
  entry.signal_populate_popup().connect([&entry](Gtk::Menu* menu) { Rebuild(*menu, entry); });
}

void OfferEditMenu(Gtk::TextView& view) {
  view.signal_populate_popup().connect([&view](Gtk::Widget* popup) {
    if (auto* menu = dynamic_cast<Gtk::Menu*>(popup)) {  // not the toolbar of a touch screen
      Rebuild(*menu, view);
    }
  });
}

}  // namespace platform
