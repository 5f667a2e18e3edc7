#pragma once
// The menu a right click on a page offers: only what works in the program during a walk
// (copying, the page's reload and stop, editing in a field), with Polish labels whatever
// translations are installed. New windows, downloads, history, the inspector and the rest
// are left out: they would do nothing here or lead away from the walk.

#include <webkit2/webkit2.h>

#include <string>
#include <vector>

namespace platform {

struct PageMenuItem {
  WebKitContextMenuAction action;  // WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION: a separator
  std::string label;
};

// The items to offer for the engine's `offered` ones (separators as NO_ACTION), in their
// order, with a separator only between two groups of items kept.
[[nodiscard]] std::vector<PageMenuItem> PageMenu(const std::vector<WebKitContextMenuAction>& offered);

// Makes every menu `view` offers from now on the page menu above; no menu when none is left.
void OfferPageMenu(WebKitWebView* view);

}  // namespace platform
