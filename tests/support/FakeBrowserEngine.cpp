/*
 * Either refuses a request or records its address, and passes raised progress straight to the
 * control.
 */
#include "support/FakeBrowserEngine.h"

namespace testing_support {

std::optional<std::string> FakeBrowserEngine::Navigate(const std::string& url) {
  // A refused address is counted but never reaches navigations_.
  if (refusal_) {
    ++refusals_;
    return refusal_;
  }
  navigations_.push_back(url);
  return std::nullopt;
}

void FakeBrowserEngine::RaiseProgress(std::int32_t progress, std::int32_t progressMax) const {
  control_.ProgressChanged(progress, progressMax);
}

}  // namespace testing_support
