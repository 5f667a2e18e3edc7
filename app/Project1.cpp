// Project1: start reading here. The program's first process is its keeper: it blocks the
// session's end signals before anything else is set up, then runs the window's process
// (GTK, the main window, whose creation reads the link list and starts the walk, and the
// main loop until the window has closed) as a child, and starts it again where the walk
// stood when it dies by a signal. The window's code is a module that process loads
// (app/WindowModule.h). The program reads no command line: GTK is started without one.
//
// Start state: the window opens in its normal state. X11 gives a program no portable way
// to learn that its launcher asked for it minimised or maximised; window managers apply
// such rules themselves, and GTK completes the launcher's startup notification.

#include <clocale>
#include <string>

#include "app/WindowModule.h"
#include "keeper/Keeper.h"
#include "keeper/SessionSignals.h"
#include "platform/forms/Application.h"
#include "platform/runtime/ExecutablePath.h"

int main() {
  const keeper::SessionSignals signals;  // from here on no session's end signal ends the program unhandled
  std::setlocale(LC_ALL, "");            // link list text is converted from the locale's character set
  const std::string title = platform::TitleFromExecutableName(platform::ExecutablePath());
  return keeper::Keep(signals, {title, app::RunWindowModule,
                                [&](const std::string& text) { app::TellWhyInModule(title, text); }});
}
