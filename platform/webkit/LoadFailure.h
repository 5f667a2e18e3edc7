#pragma once
// What the browser area says when an address gives no page at all: the engine's error,
// told in Polish for the person watching, on a page of the program's own.

#include <webkit2/webkit2.h>

#include <optional>
#include <string>

namespace platform {

struct LoadFailureText {
  std::string headline;     // what went wrong, in a few words
  std::string explanation;  // what that means for the user
};

// The Polish words for the engine's error `code` of `domain`; nothing for a load that was
// only replaced or handed on (the next visit, a refused download), which shows no page.
[[nodiscard]] std::optional<LoadFailureText> DescribeLoadFailure(GQuark domain, int code);

// Shows the program's page for `error` in place of WebKit's own; false when the error
// shows no page. Meant as the answer to the view's "load-failed".
bool ShowLoadFailure(WebKitWebView* view, const char* uri, const GError* error);

}  // namespace platform
