#include <glibmm/main.h>

#include <iostream>

#include "platform/webkit/WebKitEngineView.h"

namespace platform {

namespace {

// A visit asked for while the page process starts waits for the start at most this long.
constexpr std::chrono::milliseconds kStartAtMost{3000};
constexpr const char* kBlankPage = "about:blank";
// How often a trial sandbox run before a launch is looked at.
constexpr std::chrono::milliseconds kCheckEvery{10};

}  // namespace

void WebKitEngine::View::LoadEmptyPage(Slot& slot, std::chrono::milliseconds at_most,
                                       void (View::*not_in_time)(Slot&)) {
  slot.empty_page_loads = true;
  webkit_web_view_load_uri(slot.web_view, kBlankPage);
  slot.watch = Glib::signal_timeout().connect(
      [&slot, not_in_time] {
        (slot.engine->*not_in_time)(slot);
        return false;
      },
      at_most.count());
}

void WebKitEngine::View::StartProcess(Slot& slot) { LoadEmptyPage(slot, kStartAtMost, &View::StartTimedOut); }

void WebKitEngine::View::EmptyPageLoaded(Slot& slot) {
  slot.empty_page_loads = false;
  slot.running = true;
  slot.watch.disconnect();
  turns.EmptyPageLoaded(slot.index);
  memory_watch.FindProcesses();
  if (IsShown(slot)) {
    SendNext();  // the visits that waited for the start
  }
}

void WebKitEngine::View::StartTimedOut(Slot& slot) {
  slot.empty_page_loads = false;
  if (IsShown(slot)) {
    SendNext();
  } else {
    webkit_web_view_terminate_web_process(slot.web_view);
    turns.StartFailed(slot.index);
  }
}

void WebKitEngine::View::Probe(Slot& slot) { LoadEmptyPage(slot, kProbeAtMost, &View::ProbeTimedOut); }

void WebKitEngine::View::ProbeTimedOut(Slot& slot) {
  slot.empty_page_loads = false;
  if (turns.ProbeTimedOut(slot.index)) {
    // Its page holds the process: a new one takes its place.
    webkit_web_view_terminate_web_process(slot.web_view);
    CheckedStart(slot);
  }
}

void WebKitEngine::View::DialogWhileLeft(Slot& slot) const {
  // Only a view a visit left is probed; once the probe is over, its page is gone.
  if (turns.StateOf(slot.index) != PageProcessTurns::State::Probed || !slot.empty_page_loads) {
    return;
  }
  slot.watch.disconnect();
  slot.watch = Glib::signal_idle().connect([&slot] {
    slot.engine->ProbeTimedOut(slot);
    return false;
  });
}

void WebKitEngine::View::BackgroundProcessEnded(Slot& slot, WebKitWebProcessTerminationReason reason) {
  if (!IsShown(slot) && reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
    return;  // the program's own doing
  }
  slot.watch.disconnect();
  slot.empty_page_loads = false;
  if (IsShown(slot)) {
    std::cerr << "Project1: the web page's process " << TerminationCause(reason)
              << " while starting; the first address goes to a new one.\n"
              << std::flush;
    SendNext();
    return;
  }
  (void)memory_watch.TakeKilled();  // of a process no longer shown
  StartAgain(turns.ProcessEnded(slot.index));
}

void WebKitEngine::View::StartAgain(std::optional<int> view) {
  if (!view) {
    return;
  }
  Slot& slot = slots.at(*view);
  // Not from inside WebKit's own notice of an ended process.
  slot.watch = Glib::signal_idle().connect([&slot] {
    slot.engine->CheckedStart(slot);
    return false;
  });
}

void WebKitEngine::View::WantStandby() {
  standby_due.disconnect();
  standby_wanted = true;
  StartStandby();
}

void WebKitEngine::View::StartStandby() {
  if (!standby_wanted) {
    return;
  }
  if (const auto idle = turns.StandbyDue()) {
    CheckedStart(slots.at(*idle));
  }
}

void WebKitEngine::View::CheckLaunch(Slot& slot, void (View::*launch)(Slot&),
                                     void (View::*refused)(Slot&, const LaunchProblem&)) {
  slot.check_watch.disconnect();  // a check under way gives way to this one
  slot.launch_check = std::make_unique<SandboxTrial>();
  slot.check_watch = Glib::signal_timeout().connect(
      [this, &slot, launch, refused] {
        if (!slot.launch_check->Ended()) {
          return true;
        }
        const auto why = slot.launch_check->Verdict();
        slot.launch_check.reset();
        if (why) {
          (this->*refused)(slot, *why);
        } else {
          (this->*launch)(slot);
        }
        return false;
      },
      kCheckEvery.count());
}

void WebKitEngine::View::StartRefused(Slot& slot, const LaunchProblem& why) {
  std::cerr << "Project1: no page process can start now (" << Reason(why) << "); a later visit tries again.\n"
            << std::flush;
  turns.StartFailed(slot.index);
  if (IsShown(slot)) {
    SendNext();  // a visit came to it meanwhile: its own check decides
  }
}

void WebKitEngine::View::SendChecked(Slot& slot) {
  slot.running = true;  // the load starts it
  SendNext();
}

void WebKitEngine::View::VisitRefused(Slot& /*slot*/, const LaunchProblem& why) {
  std::cerr << "Project1: no page process can start now (" << Reason(why)
            << "); the next visit tries again.\n"
            << std::flush;
  address = unsent.front();
  unsent.pop_front();
  if (!launch_notice) {
    launch_notice = std::make_unique<NoSandboxPage>(box, why);
  }
  launch_notice->Show(address);
  EndLoad();
}

}  // namespace platform
