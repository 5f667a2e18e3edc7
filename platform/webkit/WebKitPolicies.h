#pragma once
// What a web view does when a page asks for something only a person could answer: it
// answers at once, so an unattended walk never waits. Dialogs get OK, cancel, cancel and
// leave; new windows, downloads, printing, logins and permission requests are refused.

#include <webkit2/webkit2.h>

namespace platform {

void AnswerPagesAtOnce(WebKitWebView* view);

}  // namespace platform
