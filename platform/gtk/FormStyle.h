#pragma once
// The look of the main window's widgets: the form's font, and theme minimum sizes lifted
// so every widget can take the exact size of its control. It applies to the widgets
// inside the window named after the form only, not to dialogs or other windows.

#include <gtkmm/cssprovider.h>

#include <string>
#include <string_view>

#include "platform/forms/Form.h"

namespace platform {

// `wanted` when the font is installed, otherwise the family of the desktop's font.
[[nodiscard]] std::string InstalledFamilyOr(const std::string& wanted);

// The style sheet for the window named `windowName`: `family` at `pixels` high.
[[nodiscard]] std::string FormStyleSheet(std::string_view window_name, std::string_view family, int pixels);

// Holds the style sheet on the screen for as long as it lives.
class FormStyle {
 public:
  explicit FormStyle(const TForm& form);
  ~FormStyle();
  FormStyle(const FormStyle&) = delete;
  FormStyle& operator=(const FormStyle&) = delete;
  FormStyle(FormStyle&&) = delete;
  FormStyle& operator=(FormStyle&&) = delete;

 private:
  Glib::RefPtr<Gtk::CssProvider> provider_;
};

}  // namespace platform
