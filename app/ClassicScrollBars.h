#pragma once
// Works around GTK's overlay scroll bars (GTK 3.24.38, in the pages of WebKitGTK 2.50.6 and
// in the list): an overlay scroll bar fades in and out for seconds after every page loads,
// redrawing the view all the while, and that was most of what a waiting page cost (11.5 % of
// a core over a page's wait against 1.3 % with classic ones). GTK reads the switch from the
// environment, and the page processes inherit it, so it is set before GTK starts.
// Gone when: a page left waiting after its load costs as little CPU (per process, from /proc)
// with the variable unset as with it set; then this file may go.

#include <cstdlib>

namespace app {

inline void UseClassicScrollBars() { ::setenv("GTK_OVERLAY_SCROLLING", "0", 1); }

}  // namespace app
