#pragma once
// The program's modal boxes as GTK message dialogs: centred on the screen and kept with
// the program's window while it is shown (on the taskbar of their own while it is not),
// the message in the normal weight, one OK button of its own width that Return and Esc
// press, the caption given; the error box is "Błąd" to a screen reader. Each runs a nested
// main loop and returns once dismissed.

#include <string>

#include "platform/forms/Dialogs.h"

namespace platform {

class GtkDialogs : public Dialogs {
 public:
  void ShowMessage(const std::string& caption, const std::string& text) override;
  void ShowError(const std::string& caption, const std::string& text) override;
};

}  // namespace platform
