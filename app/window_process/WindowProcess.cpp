#include "app/window_process/WindowProcess.h"

#include <fcntl.h>

#include <iostream>
#include <optional>
#include <string>
#include <variant>

#include "app/ProcessEnvironment.h"
#include "app/WebKitRuntimeFolder.h"
#include "app/window_process/FatalErrorRelay.h"
#include "app/window_process/KeeperReports.h"
#include "keeper/ReportRecord.h"
#include "keeper/ReportSender.h"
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

namespace {

std::optional<platform::WalkReport> ResumeFrom(const char* record) {
  const auto decoded = keeper::Decode(record);
  if (!decoded || !std::holds_alternative<platform::WalkReport>(*decoded)) {
    return std::nullopt;
  }
  return std::get<platform::WalkReport>(*decoded);
}

int RunWindow(const keeper::ReportSender& reports, const std::optional<platform::WalkReport>& resume,
              pid_t keeper) {
  app::SetProcessEnvironment();                   // before GTK, WebKit or any process of theirs reads it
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
  if (resume) {
    Form1.ResumeWalk(*resume);
  }
  app::KeeperReports keeper_reports(Form1, reports, keeper);
  Form1.ReportWalkTo(keeper_reports);
  platform::GtkToolkit::RunUntilClosed(Form1);
  reports.Send(keeper::WindowClosed{Form1.ExitCode()});
  return Form1.ExitCode();
}

}  // namespace

extern "C" int Project1WindowProcess(int channel, const char* resume, int keeper) {
  const keeper::ReportSender reports{platform::FileDescriptor(::fcntl(channel, F_DUPFD_CLOEXEC, 0))};
  app::RelayFatalErrors(reports);
  return RunWindow(reports, ResumeFrom(resume), keeper);
}

extern "C" void Project1TellWhy(const char* title, const char* text) {
  if (platform::WhyNoDesktop()) {
    return;  // standard error has said it
  }
  const platform::GtkSession gtk;
  platform::GtkDialogs dialogs;
  dialogs.ShowError(title, text);
}
