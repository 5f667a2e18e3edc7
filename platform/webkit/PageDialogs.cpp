/*
 * Answers script dialogs inside the view's signal handler, so the page's script goes on without a
 * window being shown.
 */
#include "platform/webkit/PageDialogs.h"

namespace platform {

namespace {

void Answer(WebKitScriptDialog* dialog) {
  switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
      webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
      break;
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
      // TRUE lets the page go; FALSE would keep it in place and hold up the next visit.
      webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
      break;
    case WEBKIT_SCRIPT_DIALOG_ALERT:
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
      break;  // OK; a prompt left unanswered returns no text
  }
}

}  // namespace

PageDialogs::PageDialogs(WebKitWebView* view) : view_(view) {
  g_signal_connect(view_, "script-dialog", G_CALLBACK(OnScriptDialog), this);
}

// The handler carries `this` as its data, so it must be disconnected before the object is gone.
PageDialogs::~PageDialogs() { g_signal_handlers_disconnect_by_data(view_, this); }

gboolean PageDialogs::OnScriptDialog(WebKitWebView* /*view*/, WebKitScriptDialog* dialog,
                                     PageDialogs* /*dialogs*/) {
  Answer(dialog);
  return TRUE;  // answered: WebKit shows nothing
}

}  // namespace platform
