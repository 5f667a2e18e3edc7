#pragma once
// Web views for the browser, made ahead of time: the one waiting has its page process
// started and idle, so the next address loads at once whatever the page before did to its
// own process (a loop of dialogs, a script that never yields, a crash). All share one set
// of settings and answer whatever a page asks at once.

#include <sigc++/connection.h>
#include <webkit2/webkit2.h>

#include "platform/gtk/GObjectPtr.h"

namespace platform {

class ReadyWebViews {
 public:
  explicit ReadyWebViews(WebKitWebContext* context);

  ~ReadyWebViews();
  ReadyWebViews(const ReadyWebViews&) = delete;
  ReadyWebViews& operator=(const ReadyWebViews&) = delete;
  ReadyWebViews(ReadyWebViews&&) = delete;
  ReadyWebViews& operator=(ReadyWebViews&&) = delete;

  // The view waiting, once its process has shown the empty page; otherwise a new one whose
  // process starts with its first load.
  [[nodiscard]] GObjectPtr<WebKitWebView> Take();
  // Makes a view wait with its process started, unless one waits already.
  void Prepare();

 private:
  [[nodiscard]] GObjectPtr<WebKitWebView> NewView() const;
  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, ReadyWebViews* views);
  // A waiting view whose process ended would start a new one only with the next load.
  static void OnWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                     ReadyWebViews* views);

  WebKitWebContext* context_;
  GObjectPtr<WebKitSettings> settings_;
  GObjectPtr<WebKitWebView> waiting_;
  // A load sent while the empty page still loads may be lost, so the view is handed out
  // only after that.
  bool waiting_is_ready_ = false;
  bool started_again_ = false;  // since the last view was taken, after its process ended
  sigc::connection prepare_again_;
};

}  // namespace platform
