/*
 * Settles a script dialog by its type alone, without asking the user.
 */
#include "platform/webkit/PageDialogs.h"

namespace platform {

void AnswerDialog(WebKitScriptDialog* dialog) {
  switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
      webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
      break;
    // TRUE means leave here; with FALSE the page would stay and block the next load.
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
      webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
      break;
    case WEBKIT_SCRIPT_DIALOG_ALERT:
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
      break;  // OK; a prompt left unanswered returns no text
  }
}

}  // namespace platform
