#pragma once
// What a web view does when a page asks for something only a person could answer: it
// answers at once, so an unattended walk never waits. New windows, downloads, printing,
// logins and permission requests are refused; the page's dialogs are answered by
// AnswerDialog (PageDialogs.h).

#include <webkit2/webkit2.h>

namespace platform {

void AnswerPagesAtOnce(WebKitWebView* view);

}  // namespace platform
