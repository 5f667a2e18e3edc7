#pragma once
// The dialogs a page's script raises (alert, confirm, prompt, leaving the page). Nobody
// watches an unattended walk, so each is answered at once: alert OK, confirm cancel,
// prompt cancel with no text, leaving the page leave.

#include <webkit2/webkit2.h>

namespace platform {

class PageDialogs {
 public:
  // Answers every dialog the view raises from now on; the view must outlive this object's
  // connection, which the destructor ends.
  explicit PageDialogs(WebKitWebView* view);
  ~PageDialogs();
  PageDialogs(const PageDialogs&) = delete;
  PageDialogs& operator=(const PageDialogs&) = delete;
  PageDialogs(PageDialogs&&) = delete;
  PageDialogs& operator=(PageDialogs&&) = delete;

 private:
  static gboolean OnScriptDialog(WebKitWebView* view, WebKitScriptDialog* dialog, PageDialogs* dialogs);

  WebKitWebView* view_;
};

}  // namespace platform
