#pragma once
// A browser engine that loads nothing: it records the addresses it was asked to load, can
// be told to refuse requests, and raises progress events through its control as a
// loading page would.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/WebBrowser.h"

namespace testing_support {

class FakeBrowserEngine : public platform::BrowserEngine {
 public:
  explicit FakeBrowserEngine(platform::TWebBrowser_V1& control) : control_(control) {}

  std::optional<std::string> Navigate(const std::string& url) override;

  // Every request from now on is refused with `message`, until Accept().
  void RefuseWith(std::string message) { refusal_ = std::move(message); }
  void Accept() { refusal_.reset(); }

  void RaiseProgress(std::int32_t progress, std::int32_t progressMax) const;

  // Accepted requests, in order.
  [[nodiscard]] const std::vector<std::string>& Navigations() const { return navigations_; }
  [[nodiscard]] int Refusals() const { return refusals_; }

 private:
  platform::TWebBrowser_V1& control_;
  std::optional<std::string> refusal_;
  std::vector<std::string> navigations_;
  int refusals_ = 0;
};

}  // namespace testing_support
