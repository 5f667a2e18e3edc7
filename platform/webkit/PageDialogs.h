#pragma once
// The dialogs a page's script raises (alert, confirm, prompt, leaving the page). Nobody
// watches an unattended walk, so each is answered at once: alert OK, confirm cancel,
// prompt cancel with no text, leaving the page leave. A page that raises them in a loop
// keeps its process from taking the next load; the time of the latest one tells so.

#include <webkit2/webkit2.h>

#include <chrono>
#include <optional>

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

  // True when the page raised a dialog so recently that it is raising them in a loop.
  [[nodiscard]] bool RaisedInALoop() const;
  // A new process holds no page that could raise them.
  void Forget();

 private:
  using Clock = std::chrono::steady_clock;
  static gboolean OnScriptDialog(WebKitWebView* view, WebKitScriptDialog* dialog, PageDialogs* dialogs);

  WebKitWebView* view_;
  std::optional<Clock::time_point> last_raised_;
};

}  // namespace platform
