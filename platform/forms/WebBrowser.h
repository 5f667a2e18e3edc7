#pragma once
// TWebBrowser_V1: the embedded browser control. Navigate hands an address to the engine
// behind it (WebKitGTK in the program, a fake in tests), which starts loading and returns
// at once; the engine reports loading progress back through ProgressChanged.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/forms/Controls.h"

namespace platform {

class BrowserEngine {
 public:
  virtual ~BrowserEngine() = default;
  // Starts loading `url` (UTF-8). Returns an error message when the engine refuses the
  // request, nothing when loading has started.
  virtual std::optional<std::string> Navigate(const std::string& url) = 0;
};

class TWebBrowser_V1 : public TControl {
 public:
  using ProgressHandler = std::function<void(std::int32_t progress, std::int32_t progress_max)>;

  using TControl::TControl;
  [[nodiscard]] bool TabStop() const override { return true; }

  void SetEngine(std::unique_ptr<BrowserEngine> engine) { engine_ = std::move(engine); }
  [[nodiscard]] BrowserEngine* Engine() const { return engine_.get(); }

  // Raises platform::Exception with the engine's message when the request is refused.
  void Navigate(const std::string& url);

  // Set by the form, which routes it through the error box path.
  ProgressHandler OnProgressChange;
  // Called by the engine while a page loads: (percent, 100), and -1 once it has ended.
  void ProgressChanged(std::int32_t progress, std::int32_t progress_max) const;

 private:
  std::unique_ptr<BrowserEngine> engine_;
};

}  // namespace platform
