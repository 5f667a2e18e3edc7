#include "platform/gtk/GtkDialogs.h"

#include <atk/atk.h>
#include <glibmm/markup.h>
#include <gtkmm/buttonbox.h>
#include <gtkmm/image.h>
#include <gtkmm/messagedialog.h>

namespace platform {

namespace {

enum class Icon { None, Error };

constexpr const char* kErrorBoxName = "Błąd";

// The program's shown window the box belongs to: the active one, else the one shown
// (there is one main window); null while none is shown.
Gtk::Window* ShownOwner() {
  Gtk::Window* shown = nullptr;
  for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
    const bool main_window = window->get_visible() && window->get_mapped() && !window->get_modal() &&
                             window->get_window_type() == Gtk::WINDOW_TOPLEVEL &&
                             window->get_type_hint() == Gdk::WINDOW_TYPE_HINT_NORMAL &&
                             window->get_transient_for() == nullptr;
    if (!main_window) {
      continue;
    }
    if (window->is_active()) {
      return window;
    }
    if (shown == nullptr) {
      shown = window;
    }
  }
  return shown;
}

// GTK stretches a message dialog's buttons across it; ours keeps its own width, centred.
void KeepButtonsAtTheirWidth(Gtk::Dialog& dialog) {
  if (Gtk::Widget* ok = dialog.get_widget_for_response(Gtk::RESPONSE_OK)) {
    if (auto* buttons = dynamic_cast<Gtk::ButtonBox*>(ok->get_parent())) {
      buttons->set_layout(Gtk::BUTTONBOX_CENTER);
    }
  }
}

// A screen reader names a message dialog by its kind, in the locale's language ("Error" in
// a C locale); the error box is named in Polish whatever the locale. The message box keeps
// the name a window has, its caption.
void NameForScreenReaders(Gtk::MessageDialog& dialog, Icon icon) {
  if (icon == Icon::Error) {
    atk_object_set_name(gtk_widget_get_accessible(GTK_WIDGET(dialog.gobj())), kErrorBoxName);
  }
}

void RunModalBox(const std::string& caption, const std::string& text, Icon icon) {
  // Given as markup, the text keeps the normal weight; plain text would be shown in bold.
  Gtk::MessageDialog dialog(Glib::Markup::escape_text(text), true,
                            icon == Icon::Error ? Gtk::MESSAGE_ERROR : Gtk::MESSAGE_OTHER, Gtk::BUTTONS_OK,
                            true);
  dialog.set_title(caption);
  NameForScreenReaders(dialog, icon);
  if (Gtk::Window* owner = ShownOwner()) {
    dialog.set_transient_for(*owner);  // so window managers keep the box with its window
  } else {
    // GTK leaves message dialogs off the taskbar. With no window of the program shown,
    // the box is the program: listed, it can be brought back from behind other windows.
    dialog.set_skip_taskbar_hint(false);
    dialog.set_skip_pager_hint(false);
  }
  dialog.set_position(Gtk::WIN_POS_CENTER);
  dialog.set_default_response(Gtk::RESPONSE_OK);
  KeepButtonsAtTheirWidth(dialog);
  // GTK 3 message dialogs show no icon of their own; the error box gets one here.
  Gtk::Image error_icon;
  if (icon == Icon::Error) {
    error_icon.set_from_icon_name("dialog-error", Gtk::ICON_SIZE_DIALOG);
    error_icon.set_valign(Gtk::ALIGN_START);
    error_icon.show();
    dialog.set_image(error_icon);
  }
  // Esc answers with the dialog's close response, the same as OK for a box with one button.
  dialog.run();
}

}  // namespace

void GtkDialogs::ShowMessage(const std::string& caption, const std::string& text) {
  RunModalBox(caption, text, Icon::None);
}

void GtkDialogs::ShowError(const std::string& caption, const std::string& text) {
  RunModalBox(caption, text, Icon::Error);
}

}  // namespace platform
