#include "platform/gtk/GtkDialogs.h"

#include <gtkmm/image.h>
#include <gtkmm/messagedialog.h>

namespace platform {

namespace {

enum class Icon { None, Error };

void RunModalBox(const std::string& caption, const std::string& text, Icon icon) {
  Gtk::MessageDialog dialog(text, false, icon == Icon::Error ? Gtk::MESSAGE_ERROR : Gtk::MESSAGE_OTHER,
                            Gtk::BUTTONS_OK, true);
  dialog.set_title(caption);
  dialog.set_position(Gtk::WIN_POS_CENTER);
  dialog.set_default_response(Gtk::RESPONSE_OK);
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
