#pragma once
// The browser's web views, made once at the start: they take turns showing the visits
// (PageProcessTurns says which), so each keeps its page process across visits. All share
// one set of settings and answer whatever a page asks at once.

#include <webkit2/webkit2.h>

#include <array>

#include "platform/gtk/GObjectPtr.h"
#include "platform/webkit/PageProcessTurns.h"

namespace platform {

class ReadyWebViews {
 public:
  explicit ReadyWebViews(WebKitWebContext* context);

  [[nodiscard]] WebKitWebView* Get(int view) const { return views_.at(view).get(); }

 private:
  GObjectPtr<WebKitSettings> settings_;
  std::array<GObjectPtr<WebKitWebView>, PageProcessTurns::kViews> views_;
};

}  // namespace platform
