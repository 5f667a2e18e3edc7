#pragma once
// The two modal boxes the program shows. Both return when the user has dismissed them.
// The program shows GTK dialogs; tests record what would have been shown.

#include <string>

namespace platform {

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // No icon, one OK button (Esc presses it too), centred on the screen.
  virtual void ShowMessage(const std::string& caption, const std::string& text) = 0;
  // As ShowMessage, with the error icon.
  virtual void ShowError(const std::string& caption, const std::string& text) = 0;
};

}  // namespace platform
