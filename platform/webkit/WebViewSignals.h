#pragma once
// One web view's signals as the engine policy's events: its loads and their progress, its
// page process's end, its pages' requests and dialogs, and its keys. Each signal of the view
// the engine listens to has its one handler here, so that nothing depends on the order in
// which handlers were connected: a key the program itself were to answer would go in
// OnKey, before the second pass is looked for; a dialog is answered before the policy hears
// of it.

#include <webkit2/webkit2.h>

#include "platform/webkit/EnginePolicy.h"
#include "platform/webkit/KeySecondPasses.h"

namespace platform {

class WebViewSignals {
 public:
  // Listens to `view`, number `index` for `policy`, until destroyed; the view outlives it.
  WebViewSignals(WebKitWebView* view, int index, EnginePolicy& policy, KeySecondPasses& keys);
  ~WebViewSignals();
  WebViewSignals(const WebViewSignals&) = delete;
  WebViewSignals& operator=(const WebViewSignals&) = delete;
  WebViewSignals(WebViewSignals&&) = delete;
  WebViewSignals& operator=(WebViewSignals&&) = delete;

 private:
  static void OnEstimatedProgress(WebKitWebView* view, GParamSpec* property, WebViewSignals* self);
  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, WebViewSignals* self);
  static gboolean OnLoadFailed(WebKitWebView* view, WebKitLoadEvent event, char* uri, GError* error,
                               WebViewSignals* self);
  static void OnResourceLoadStarted(WebKitWebView* view, WebKitWebResource* resource,
                                    WebKitURIRequest* request, WebViewSignals* self);
  static gboolean OnScriptDialog(WebKitWebView* view, WebKitScriptDialog* dialog, WebViewSignals* self);
  static void OnWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                     WebViewSignals* self);
  static gboolean OnKey(GtkWidget* view, GdkEventKey* event, WebViewSignals* self);

  WebKitWebView* view_;
  int index_;
  EnginePolicy& policy_;
  KeySecondPasses& keys_;
};

}  // namespace platform
