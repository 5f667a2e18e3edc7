#pragma once
// On X11 GDK gives a window the process id of the process that draws it (_NET_WM_PID) when
// it realizes it; the desktop uses it to tell the program's windows and to send the
// program its signals. The program's is its keeper's, which passes them on.

#include <gdk/gdk.h>
#include <sys/types.h>

namespace app {

// Names `keeper` as the process of the realized `window`; nothing on another display server.
void NameKeeperAsProcess(GdkWindow* window, pid_t keeper);

}  // namespace app
