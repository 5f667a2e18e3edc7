#include "app/window_process/KeeperPid.h"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>

namespace app {

void NameKeeperAsProcess(GdkWindow* window, pid_t keeper) {
  if (window == nullptr || !GDK_IS_X11_WINDOW(window)) {
    return;
  }
  const long pid = keeper;  // NOLINT(google-runtime-int): Xlib's 32-bit format takes longs
  XChangeProperty(GDK_WINDOW_XDISPLAY(window), GDK_WINDOW_XID(window),
                  gdk_x11_get_xatom_by_name_for_display(gdk_window_get_display(window), "_NET_WM_PID"),
                  XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
}

}  // namespace app
