#pragma once
// A page may not make the window fullscreen, as it may not open windows: the window would
// stay so on every later page, with nobody there to leave it. The view offers pages no
// fullscreen at all, so a page's requestFullscreen() fails at once (a TypeError) and its
// element stays in its place. Refusing WebKit's "enter-fullscreen" signal instead keeps the
// window as it is but still gives the page the view (its promise fulfilled, the element
// fullscreen inside it; WebKitGTK 2.50.6), a state no later visit is sure to leave.

#include <webkit2/webkit2.h>

namespace platform {

void RefuseFullscreen(WebKitWebView* view);

}  // namespace platform
