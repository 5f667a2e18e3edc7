/*
 * Passes addresses to the engine and its progress to the handler, turning a missing engine or a
 * returned refusal into an exception.
 */
#include "platform/forms/WebBrowser.h"

#include "platform/runtime/Errors.h"

namespace platform {

void TWebBrowser_V1::Navigate(const std::string& url) {
  if (!engine_) {
    throw Exception("The browser is not ready");
  }
  if (auto refusal = engine_->Navigate(url)) {
    throw Exception(*refusal);
  }
}

// Progress that comes while no handler is set is dropped; calling an empty std::function would
// throw.
void TWebBrowser_V1::ProgressChanged(std::int32_t progress, std::int32_t progress_max) const {
  if (OnProgressChange) {
    OnProgressChange(progress, progress_max);
  }
}

}  // namespace platform
