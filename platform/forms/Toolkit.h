#pragma once
// The toolkit a form is shown with: it gives the form and its controls their on-screen
// peers and the browser control its engine. The program uses the GTK toolkit; tests use
// one that shows nothing.

namespace platform {

class TForm;

class Toolkit {
 public:
  virtual ~Toolkit() = default;
  // Called once the form has built its controls, before its creation handler runs.
  virtual void Realize(TForm& form) = 0;
};

}  // namespace platform
