/*
 * Turns the signals of one web view into calls on the engine policy, adding the view's number so
 * that one policy can tell its views apart. The handlers are static functions that get this object
 * as their user data, and they keep no state between signals. Where a handler returns a gboolean,
 * TRUE stops WebKit's own handling and FALSE lets it go on. Keys go to the shared KeySecondPasses
 * instead of the policy.
 */
#include "platform/webkit/WebViewSignals.h"

#include <cmath>

#include "platform/webkit/CancelledLoadResend.h"
#include "platform/webkit/LoadFailure.h"
#include "platform/webkit/PageDialogs.h"

namespace platform {

namespace {

// There is no default case: a crash, and any value not listed, falls out of the switch and counts
// as Crashed.
EnginePolicy::ProcessEnd EndOf(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      return EnginePolicy::ProcessEnd::OverMemoryLimit;
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
      return EnginePolicy::ProcessEnd::ByTheProgram;
    case WEBKIT_WEB_PROCESS_CRASHED:
      break;
  }
  return EnginePolicy::ProcessEnd::Crashed;
}

}  // namespace

WebViewSignals::WebViewSignals(WebKitWebView* view, int index, EnginePolicy& policy, KeySecondPasses& keys)
    : view_(view), index_(index), policy_(policy), keys_(keys) {
  g_signal_connect(view_, "notify::estimated-load-progress", G_CALLBACK(OnEstimatedProgress), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(OnLoadChanged), this);
  g_signal_connect(view_, "load-failed", G_CALLBACK(OnLoadFailed), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(OnWebProcessTerminated), this);
  // Fetches, images, frames sent to new addresses: each is told as a resource's load.
  g_signal_connect(view_, "resource-load-started", G_CALLBACK(OnResourceLoadStarted), this);
  g_signal_connect(view_, "script-dialog", G_CALLBACK(OnScriptDialog), this);
  // Before WebKit's own handler, which sends a first pass to the page.
  g_signal_connect(view_, "key-press-event", G_CALLBACK(OnKey), this);
  g_signal_connect(view_, "key-release-event", G_CALLBACK(OnKey), this);
}

// Removes every handler connected with this object as its data, so the view, which lives on,
// cannot call into freed memory.
WebViewSignals::~WebViewSignals() { g_signal_handlers_disconnect_by_data(view_, this); }

void WebViewSignals::OnEstimatedProgress(WebKitWebView* view, GParamSpec* /*property*/,
                                         WebViewSignals* self) {
  // A change of the estimate outside a load is not passed on. The fraction is cut, not rounded:
  // 0.567 gives 56 and 0.999 gives 99, so 100 is told only when the estimate reaches 1.0.
  if (webkit_web_view_is_loading(view)) {
    self->policy_.Progress(
        self->index_,
        static_cast<int>(std::trunc(webkit_web_view_get_estimated_load_progress(view) * 100.0)));
  }
}

void WebViewSignals::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, WebViewSignals* self) {
  switch (event) {
    case WEBKIT_LOAD_STARTED:
      self->policy_.LoadStarted(self->index_);
      break;
    case WEBKIT_LOAD_COMMITTED:
      self->policy_.LoadCommitted(self->index_);
      break;
    case WEBKIT_LOAD_FINISHED:
      // The policy is also told whether the view is loading at this moment, since another load may
      // be under way when this one's end is told.
      self->policy_.LoadFinished(self->index_, webkit_web_view_is_loading(view) != FALSE);
      break;
    // A redirect goes on within the same load, so the policy hears nothing of it.
    case WEBKIT_LOAD_REDIRECTED:
      break;
  }
}

gboolean WebViewSignals::OnLoadFailed(WebKitWebView* view, WebKitLoadEvent /*event*/, char* uri,
                                      GError* error, WebViewSignals* self) {
  // The policy decides first, knowing whether the load was cancelled on its own; false from it
  // means that no failure page is shown. Otherwise ShowLoadFailure has its turn, and if it returns
  // false WebKit's own handling follows.
  if (!self->policy_.LoadFailed(self->index_, CancelledOnItsOwn(error->domain, error->code))) {
    return TRUE;  // sent again, or nothing to show: its end follows
  }
  return ShowLoadFailure(view, uri, error) ? TRUE : FALSE;  // our page in place of WebKit's
}

void WebViewSignals::OnResourceLoadStarted(WebKitWebView* /*view*/, WebKitWebResource* /*resource*/,
                                           WebKitURIRequest* /*request*/, WebViewSignals* self) {
  self->policy_.RequestStarted(self->index_);
}

gboolean WebViewSignals::OnScriptDialog(WebKitWebView* /*view*/, WebKitScriptDialog* dialog,
                                        WebViewSignals* self) {
  AnswerDialog(dialog);
  // The question whether to leave a page is answered like the others, but is not reported to the
  // policy as a dialog.
  if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
    self->policy_.DialogRaised(self->index_);
  }
  return TRUE;  // answered: WebKit shows nothing
}

void WebViewSignals::OnWebProcessTerminated(WebKitWebView* /*view*/, WebKitWebProcessTerminationReason reason,
                                            WebViewSignals* self) {
  self->policy_.ProcessEnded(self->index_, EndOf(reason));
}

gboolean WebViewSignals::OnKey(GtkWidget* view, GdkEventKey* event, WebViewSignals* self) {
  // Presses and releases both come here. A key that HandBack takes goes no further; the rest reach
  // WebKit's handler.
  return self->keys_.HandBack(view, *event) ? TRUE : FALSE;
}

}  // namespace platform
