#pragma once
// The toolkit of the program: each control gets a GTK widget at its exact place, the
// browser a WebKit engine, and the form a top-level window styled with its font.

#include <memory>

#include "platform/Form.h"
#include "platform/Toolkit.h"
#include "platform/gtk/FormStyle.h"

namespace platform {

class GtkToolkit : public Toolkit {
 public:
  // Scales the form to the desktop's text scaling, then gives it and its controls their
  // widgets.
  void Realize(TForm& form) override;

  // Shows the form's window; it first appears in its normal state.
  static void Show(TForm& form);
  // Shows the form's window and runs the main loop until the form has closed.
  static void RunUntilClosed(TForm& form);

 private:
  std::unique_ptr<FormStyle> style_;
};

// The desktop's text resolution in dots per inch: 96 unless it is set otherwise.
[[nodiscard]] int DesktopDpi();

}  // namespace platform
