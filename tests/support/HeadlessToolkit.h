#pragma once
// A toolkit that shows nothing: the form's controls get no peers, and the browser control
// gets a FakeBrowserEngine the test reaches through Browser().

#include "platform/forms/Toolkit.h"
#include "support/FakeBrowserEngine.h"

namespace testing_support {

class HeadlessToolkit : public platform::Toolkit {
 public:
  void Realize(platform::TForm& form) override;

  // The engine given to the last realized form's browser; owned by that browser control.
  [[nodiscard]] FakeBrowserEngine& Browser() const;

 private:
  FakeBrowserEngine* engine_ = nullptr;
};

}  // namespace testing_support
