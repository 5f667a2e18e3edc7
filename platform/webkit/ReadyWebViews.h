#pragma once
// The browser's web views, made once at the start: they take turns showing the visits
// (PageProcessTurns says which), so each keeps its page process across visits. Each has
// settings of its own, alike but for a page's scripts stopped in one, and answers whatever a
// page asks at once.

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
  std::array<GObjectPtr<WebKitWebView>, PageProcessTurns::kViews> views_;
};

// Stops the scripts of the page a view shows, or lets the view's pages run theirs again.
void AllowScripts(WebKitWebView* view, bool allowed);

}  // namespace platform
