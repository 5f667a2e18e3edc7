#include <string>
#include <utility>

#include "platform/webkit/EnginePolicy.h"
#include "platform/webkit/PageMemoryWatch.h"
#include "platform/webkit/WebKitSandbox.h"

namespace platform {

namespace {

using Event = PageProcessTurns::Event;
using Process = PageProcessTurns::State;

constexpr const char* kEndedAtStart =
    "Project1: it ended before showing any page, as it does when the sandbox cannot start.\n";

std::string StartRefused(const LaunchProblem& why) {
  return "Project1: no page process can start now (" + Reason(why) + "); a later visit tries again.\n";
}

}  // namespace

EnginePolicy::EnginePolicy(Clock& clock, EngineActions& actions,
                           const std::optional<LaunchProblem>& start_problem)
    : clock_(clock), actions_(actions), turns_(!start_problem) {
  if (!start_problem) {
    StartProcess(0);
  } else if (start_problem->cause != LaunchCause::Sandbox) {
    Tell(StartRefused(*start_problem));  // the first visit looks again
  }
}

EnginePolicy::~EnginePolicy() = default;

void EnginePolicy::Arm(Alarm& alarm, std::chrono::milliseconds delay, std::function<void()> then) {
  alarm = clock_.ScheduleAt(clock_.Now() + delay, [&alarm, then = std::move(then)] {
    alarm.reset();  // rung: no longer pending; the clock keeps what runs here alive
    then();
  });
}

// WebKit starts a page process at a view's first load; an empty page starts it early.
// Nothing of that load reaches the control. A visit asked for meanwhile is sent at once: the
// process takes it right after the empty page, whose whole load WebKit tells of first
// (Queued; WebKitGTK 2.50.6, as PageProcess_test's first visit sees).
void EnginePolicy::StartProcess(int view) {
  actions_.LoadEmptyPage(view);
  Arm(process_due_.at(view), kStartAtMost, [this, view] { StartTimedOut(view); });
}

// WebKit ends the program when a page process fails to start, so each launch is checked
// first; LaunchChecked follows.
void EnginePolicy::CheckLaunch(int view) {
  (void)turns_.On(view, Event::StartDue);
  actions_.CheckLaunch(view);
}

void EnginePolicy::LaunchChecked(int view, const std::optional<LaunchProblem>& why) {
  if (turns_.StateOf(view) != Process::Checking) {
    return;  // no longer wanted
  }
  const bool shown = view == turns_.Shown();
  if (why) {
    (void)turns_.On(view, Event::CheckFailed);
    if (shown && !asked_.empty()) {
      VisitRefused(*why);
    } else {
      Tell(StartRefused(*why));
    }
    return;
  }
  (void)turns_.On(view, Event::CheckPassed);
  StartProcess(view);
}

// The visit due cannot have a page process: the browser area says so, and the next visit
// tries again.
void EnginePolicy::VisitRefused(const LaunchProblem& why) {
  Tell("Project1: no page process can start now (" + Reason(why) + "); the next visit tries again.\n");
  address_ = asked_.front();
  asked_.pop_front();
  (void)visit_.On(VisitLife::Event::Refused);
  actions_.ShowNotice(address_, why);
  Report(-1);
  RequestOut();
}

bool EnginePolicy::LoadsTheEmptyPage(int view) const {
  const auto state = turns_.StateOf(view);
  return state == Process::Starting || state == Process::Queued || state == Process::Probed;
}

void EnginePolicy::EmptyPageLoaded(int view) {
  process_due_.at(view).reset();
  const bool started = turns_.StateOf(view) == Process::Starting;
  (void)turns_.On(view, Event::EmptyPageLoaded);
  actions_.FindPageProcesses();
  if (started) {
    ProcessStarted(view);
  }
  if (view == turns_.Shown()) {
    SendNext();                                      // the visits that waited for the start
  } else if (!MoveToTheWaitingView() && !started) {  // a visit the shown view's process holds, or has lost
    Arm(process_due_.at(view), kMemorySettles, [this, view] { ReplaceIfOverBudget(view); });
  }
}

// The view's new process has shown its first page, and the page processes were just looked
// for: which is the view's is known from now on, and what it holds then is the base of its
// memory budget.
void EnginePolicy::ProcessStarted(int view) {
  actions_.FindProcessOf(view);
  fresh_memory_.at(view) = actions_.ProcessMemory(view);
}

// The probe has answered a while ago: what the process holds now is what the pages it
// showed left behind.
void EnginePolicy::ReplaceIfOverBudget(int view) {
  if (turns_.StateOf(view) != Process::Waiting) {
    return;  // shown again, or ended, meanwhile
  }
  const auto fresh = fresh_memory_.at(view);
  const auto now = actions_.ProcessMemory(view);
  if (fresh && now && *now > *fresh + kMemoryMargin && turns_.On(view, Event::OverBudget)) {
    actions_.EndProcess(view);
    CheckLaunch(view);
  }
}

void EnginePolicy::StartTimedOut(int view) {
  const bool shown = view == turns_.Shown();
  (void)turns_.On(view, Event::StartTimedOut);
  if (shown) {
    SendNext();
  } else {
    actions_.EndProcess(view);
  }
}

void EnginePolicy::Probe(int view) {
  actions_.LoadEmptyPage(view);
  Arm(process_due_.at(view), kProbeAtMost, [this, view] { ProbeTimedOut(view); });
}

void EnginePolicy::ProbeTimedOut(int view) {
  if (turns_.On(view, Event::ProbeTimedOut)) {
    // Its page holds the process: a new one takes its place.
    actions_.EndProcess(view);
    CheckLaunch(view);
  }
}

void EnginePolicy::StartAgainSoon(std::optional<int> view) {
  if (!view) {
    return;
  }
  // Not from inside WebKit's own notice of an ended process.
  Arm(process_due_.at(*view), std::chrono::milliseconds{0},
      [this, started = *view] { CheckLaunch(started); });
}

// From the first step on, a view not shown keeps a process running, and an idle one starts
// its process again.
void EnginePolicy::WantStandby() {
  standby_due_.reset();
  walk_ = Walk::StandbyWanted;
  StartStandby();
}

void EnginePolicy::StartStandby() {
  if (walk_ != Walk::StandbyWanted) {
    return;
  }
  if (const auto idle = turns_.StandbyDue()) {
    CheckLaunch(*idle);
  }
}

void EnginePolicy::ProcessEnded(int view, ProcessEnd how) {
  if (how == ProcessEnd::ByTheProgram) {
    return;  // the program's own doing, dealt with where it was done
  }
  const auto was = turns_.StateOf(view);
  if (was == Process::Idle || was == Process::Checking) {
    return;  // late word of a process already given up
  }
  process_due_.at(view).reset();
  if (view != turns_.Shown()) {
    (void)actions_.TakeKilled();  // of a process no longer shown
    StartAgainSoon(turns_.ProcessEnded(view));
  } else if (was == Process::Starting) {
    std::string said = "Project1: the web page's process " +
                       std::string(how == ProcessEnd::Crashed ? "crashed" : "used too much memory") +
                       " while starting; the visit waiting for it goes to a new one.\n";
    if (how == ProcessEnd::Crashed) {
      said += std::string(kEndedAtStart) + SandboxFailureMessage("its page process ended at start");
    }
    Tell(said);
    (void)turns_.On(view, PageProcessTurns::Event::Ended);
    SendNext();
  } else {
    ShownProcessEnded(how, was);
  }
}

void EnginePolicy::ShownProcessEnded(ProcessEnd how, PageProcessTurns::State was) {
  StartAgainSoon(turns_.ProcessEnded(turns_.Shown()));  // the next visit goes to another process
  // Killed by the program's watch (which said so), or stopped by WebKit, for its memory: the
  // page itself took it, so it is not sent again. A visit sent after the kill, before WebKit
  // told of it, went to the ended process: it is sent again.
  if (actions_.TakeKilled()) {
    if (actions_.Kills() != kills_at_send_ || !SendAgain(LoadRetries::Cause::ProcessEnded)) {
      EndLoad();
    }
    return;
  }
  if (how == ProcessEnd::OverMemoryLimit) {
    Tell(StoppedForItsMemoryMessage(0));
    EndLoad();
    return;
  }
  std::string said = "Project1: the web page's process crashed; ";
  if (SendAgain(LoadRetries::Cause::ProcessEnded)) {
    said += address_ + " is sent again.\n";
  } else {
    said += "the next address goes to a new one.\n";
    EndLoad();
  }
  if (was == Process::Queued || was == Process::Launching) {
    said += std::string(kEndedAtStart) + SandboxFailureMessage("its page process ended at start");
  }
  Tell(said);
}

void EnginePolicy::DialogRaised(int view) {
  // A page the visit left that still raises dialogs holds its process: no need to wait for
  // the probe's time to pass, while each dialog takes the program's own time from the next
  // visit. Once the probe is over, its page is gone.
  if (turns_.StateOf(view) == Process::Probed && process_due_.at(view)) {
    Arm(process_due_.at(view), std::chrono::milliseconds{0}, [this, view] { ProbeTimedOut(view); });
  }
}

}  // namespace platform
