/*
 * Realize gives each browser control a fake engine and Browser returns the latest, so Realize must
 * come first.
 */
#include "support/HeadlessToolkit.h"

#include <memory>
#include <stdexcept>

#include "platform/forms/Form.h"

namespace testing_support {

void HeadlessToolkit::Realize(platform::TForm& form) {
  for (platform::TControl* control : form.Controls()) {
    if (auto* browser = dynamic_cast<platform::TWebBrowser_V1*>(control)) {
      auto engine = std::make_unique<FakeBrowserEngine>(*browser);
      // Taken before the move empties `engine`; with two browsers on a form, the second one's
      // engine is kept.
      engine_ = engine.get();
      browser->SetEngine(std::move(engine));
    }
  }
}

FakeBrowserEngine& HeadlessToolkit::Browser() const {
  if (engine_ == nullptr) {
    throw std::logic_error("no form with a browser has been realized");
  }
  return *engine_;
}

}  // namespace testing_support
