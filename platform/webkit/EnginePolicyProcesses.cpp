#include <string>
#include <utility>

#include "platform/webkit/EnginePolicy.h"

namespace platform {

namespace {

using Event = PageProcessTurns::Event;
using Process = PageProcessTurns::State;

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
// Nothing of that load reaches the control, and a visit asked for meanwhile is sent once it
// has ended.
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
  return state == Process::Starting || state == Process::Probed;
}

void EnginePolicy::EmptyPageLoaded(int view) {
  process_due_.at(view).reset();
  (void)turns_.On(view, Event::EmptyPageLoaded);
  actions_.FindPageProcesses();
  if (view == turns_.Shown()) {
    SendNext();  // the visits that waited for the start
  } else {
    (void)MoveToTheWaitingView();  // a visit the shown view's process holds, or has lost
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

}  // namespace platform
