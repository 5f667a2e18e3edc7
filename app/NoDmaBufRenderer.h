#pragma once
// Works around WebKitGTK 2.50.6 looking for its DMA-BUF renderer as the web context is made
// (GTK 3.24.38): it loads EGL and Mesa's software driver and makes a GL context in this
// process (84 ms of the context's 85), and the page processes then start more slowly (156 ms
// from the first load to its blank page instead of 102), though the views draw without
// hardware acceleration and never use that renderer. WebKit reads the switch from the
// environment, in this process and in the page processes it starts.
// Gone when: with the variable unset, making the context takes no GL context (no EGL
// library mapped in /proc/self/maps afterwards) and the first page process starts as fast;
// then this file may go.

#include <cstdlib>

namespace app {

inline void SwitchOffDmaBufRenderer() { ::setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 1); }

}  // namespace app
