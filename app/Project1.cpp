// Project1: start reading here. It starts GTK, creates the main window, whose creation
// reads the link list and starts the walk, and runs the main loop until the window has
// closed. The program reads no command line: GTK is started without one.
//
// Start state: the window opens in its normal state. X11 gives a program no portable way
// to learn that its launcher asked for it minimised or maximised; window managers apply
// such rules themselves, and GTK completes the launcher's startup notification.

#include <clocale>
#include <iostream>

#include "app/ProcessEnvironment.h"
#include "app/WebKitRuntimeFolder.h"
#include "platform/forms/Application.h"
#include "platform/gtk/DesktopCheck.h"
#include "platform/gtk/GlibClock.h"
#include "platform/gtk/GtkDialogs.h"
#include "platform/gtk/GtkSession.h"
#include "platform/gtk/GtkToolkit.h"
#include "platform/gtk/MissingSeat.h"
#include "platform/runtime/ExecutablePath.h"
#include "platform/runtime/Random.h"
#include "platform/webkit/BrowserPeer.h"
#include "platform/webkit/WebKitSandbox.h"
#include "window/Unit1.h"

int main() {
  app::SetProcessEnvironment();  // before GTK, WebKit or any process of theirs reads it
  std::setlocale(LC_ALL, "");    // link list text is converted from the locale's character set
  const app::WebKitRuntimeFolder runtime_folder;  // before the sandbox's trial and GTK
  // The trial of the page sandbox runs while GTK starts; the browser reads its verdict.
  platform::SandboxTrial sandbox_trial;
  platform::QuietTheMissingSeat();  // before GTK opens the display
  if (const auto why = platform::WhyNoDesktop()) {
    std::cerr << "Project1: " << *why << ".\n";
    return 1;
  }
  const platform::GtkSession gtk;

  platform::GlibClock clock;
  platform::GtkDialogs dialogs;
  platform::TRandom random;
  platform::TApplication application(clock, dialogs,
                                     platform::TitleFromExecutableName(platform::ExecutablePath()));
  platform::GtkToolkit toolkit(platform::BrowserPeersAfter(sandbox_trial));

  window::TForm1 Form1(application, toolkit, random);
  platform::GtkToolkit::RunUntilClosed(Form1);
  return Form1.ExitCode();
}
