#pragma once
// The dialogs a page's script raises (alert, confirm, prompt, leaving the page). Nobody
// watches an unattended walk, so each is answered at once: alert OK, confirm cancel,
// prompt cancel with no text, leaving the page leave.

#include <webkit2/webkit2.h>

namespace platform {

// Answers `dialog`; the view's "script-dialog" handler then returns TRUE, and WebKit shows
// nothing.
void AnswerDialog(WebKitScriptDialog* dialog);

}  // namespace platform
