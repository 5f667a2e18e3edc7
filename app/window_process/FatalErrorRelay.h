#pragma once
// WebKit ends the program with GLib's g_error when it cannot launch a page process
// ("readPIDFromPeer: Unexpected short read from PID socket"), and GLib does when it cannot
// start a thread. Such a fatal message also goes to the keeper before GLib ends the
// process, so the keeper can say why the window's process died.

#include "keeper/ReportSender.h"

namespace app {

// From here on GLib's log messages are written as before, the fatal ones also sent to
// `reports`, which must outlive the process's use of GLib. Once per process.
void RelayFatalErrors(const keeper::ReportSender& reports);

}  // namespace app
