#include <utility>

#include "platform/webkit/EnginePolicy.h"
#include "platform/webkit/PageMemoryWatch.h"
#include "platform/webkit/WebKitSandbox.h"

namespace platform {

namespace {

using Life = VisitLife::Event;
using Process = PageProcessTurns::State;

constexpr int kLoadEnded = -1;
// A visit follows the one before 5 s later at the earliest, unless the user speeds the walk
// up. The view for the later visits starts its process this long after the first visit, in
// good time for the first step and not while the program starts; a second visit that comes
// sooner starts it at once.
constexpr std::chrono::milliseconds kStandbyAfterFirstVisit{3500};
// A visit that follows another at once waits for the other's request this long at most.
constexpr std::chrono::milliseconds kRequestOutAtMost{1000};
// The network process answers a question within milliseconds unless a page has buried it
// in requests, and then leaves it unanswered for seconds. At a visit step, a process whose
// question has waited this long is stopped before the visit is sent to it; so is one whose
// question has waited the shorter time when the visit's page has still not come a while
// later (the page before may have buried it only at the step).
constexpr std::chrono::milliseconds kNetworkAnswerAtAStep{1000};
constexpr std::chrono::milliseconds kNetworkAnswerAtMost{750};
constexpr std::chrono::milliseconds kNetworkLookAgainAfter{1000};
// A new network process answers within a few hundred milliseconds even on a busy machine.
constexpr std::chrono::milliseconds kNetworkRestartAtMost{1000};
// Pages that bury the network process start thousands of requests a second; the heaviest
// ordinary ones, some hundreds as they load.
constexpr int kFloodOfRequests = 1000;

constexpr const char* kNetworkStopped =
    "Project1: the browser's network process was slow to answer, as when a page buries it in requests, and "
    "was stopped; WebKit starts a new one.\n";

constexpr const char* kEndedAtStart =
    "Project1: it ended before showing any page, as it does when the sandbox cannot start.\n";

RequestRate::Clock::time_point Steady(Clock::Instant now) {
  return RequestRate::Clock::time_point(std::chrono::duration_cast<RequestRate::Clock::duration>(now));
}

}  // namespace

void EnginePolicy::Visit(const std::string& address) {
  actions_.HideNotice();
  const int from = turns_.Shown();
  const bool shown_loaded = visit_.Now() == VisitLife::State::Loaded;
  asked_.push_back(address);
  retries_.Begin(clock_.Now());
  // Known by a question that has waited since before the step.
  const bool held =
      network_ == Network::Answering && actions_.NetworkProcessHeld(kNetworkAnswerAtAStep, Floods(from));
  // A page that has loaded whole is replaced in place rather than waiting for a process to
  // start; should its process not take the load, the visit moves on (Unanswered).
  auto turn = turns_.Visit(shown_loaded);
  if (turn.view != from) {
    Switch(turn.view);
  }
  if (held) {
    StopTheNetworkProcessAtTheStep(from, turn);
  }
  SendNext();
  // After the request: the empty page tears down the page the view left, a thousand frames
  // perhaps, and the network process is told of each, which must not come before it.
  if (turn.probe) {
    Probe(*turn.probe);
  }
  Arm(network_look_, kNetworkLookAgainAfter, [this] { LookAtTheNetworkProcessAgain(); });
  actions_.WakeNetworkWatch();
  if (walk_ == Walk::NotBegun) {
    walk_ = Walk::FirstVisited;
    Arm(standby_due_, kStandbyAfterFirstVisit, [this] { WantStandby(); });
  } else {
    WantStandby();
  }
}

void EnginePolicy::Switch(int to) {
  actions_.Show(to);
  request_out_.reset();
  send_again_.reset();
  unanswered_.reset();
  (void)visit_.On(Life::Left);
  (void)actions_.TakeKilled();  // of a process no longer shown
}

void EnginePolicy::SendNext() {
  if (asked_.empty() || request_out_ || send_again_ || network_ != Network::Answering) {
    return;
  }
  const int view = turns_.Shown();
  switch (turns_.StateOf(view)) {
    case Process::Idle:
      if (!MoveToTheWaitingView()) {
        CheckLaunch(view);
      }
      return;
    case Process::Shown:
    case Process::Launching:
      break;
    default:
      // Its process is being checked or started: the visit waits for it, or for the other's.
      (void)MoveToTheWaitingView();
      return;
  }
  address_ = asked_.front();
  asked_.pop_front();
  Send();
  actions_.FindPageProcesses();
  // A visit that follows at once waits until this request has gone out, so that every
  // link reaches the network, in order.
  Arm(request_out_, kRequestOutAtMost, [this] { SendNext(); });
}

void EnginePolicy::Send() {
  kills_at_send_ = actions_.Kills();
  (void)visit_.On(Life::Sent);
  Arm(unanswered_, kProbeAtMost, [this] { Unanswered(); });
  actions_.LoadRequest(turns_.Shown(), address_);
}

void EnginePolicy::RequestOut() {
  request_out_.reset();
  SendNext();
}

void EnginePolicy::Unanswered() {
  if (visit_.On(Life::Unanswered)) {
    (void)MoveToTheWaitingView();  // or, when none waits yet, as soon as one does
  }
}

bool EnginePolicy::MoveToTheWaitingView() {
  const auto state = turns_.StateOf(turns_.Shown());
  const bool held = visit_.Now() == VisitLife::State::Held;
  const bool to_send_again = send_again_ != nullptr;
  // Lost, or asked for and not behind a request still on its way, with no process to take it.
  const bool due = visit_.Now() == VisitLife::State::Asked || (!asked_.empty() && !request_out_);
  const bool waits_for_a_process =
      due && (state == Process::Idle || state == Process::Checking || state == Process::Starting);
  if (!held && !waits_for_a_process) {
    return false;
  }
  const auto turn = turns_.ToTheWaitingView();
  if (!turn) {
    return false;
  }
  if (held || to_send_again) {
    asked_.push_front(address_);
  }
  Switch(turn->view);
  SendNext();
  if (turn->probe) {
    Probe(*turn->probe);
  }
  return true;
}

bool EnginePolicy::SendAgain(LoadRetries::Cause cause) {
  if (!visit_.OnItsWay() || !retries_.Again(cause, clock_.Now())) {
    return false;
  }
  (void)visit_.On(Life::Lost);
  unanswered_.reset();
  request_out_.reset();  // nothing of it is on its way now
  // Not from inside WebKit's own notice of the ended process or the failed load.
  Arm(send_again_, std::chrono::milliseconds{0}, [this] {
    asked_.push_front(address_);
    SendNext();
  });
  return true;
}

void EnginePolicy::EndLoad() {
  if (visit_.On(Life::GivenUp)) {
    Report(kLoadEnded);
  }
  RequestOut();
}

void EnginePolicy::Report(int progress) {
  if (last_progress_ == progress) {
    return;
  }
  last_progress_ = progress;
  actions_.Progress(progress);
}

bool EnginePolicy::ShowsVisits(int view) const {
  const auto state = turns_.StateOf(view);
  return view == turns_.Shown() && (state == Process::Shown || state == Process::Launching);
}

void EnginePolicy::Progress(int view, int percent) {
  if (ShowsVisits(view)) {
    Report(percent);
  }
}

void EnginePolicy::LoadStarted(int view) {
  if (ShowsVisits(view) && visit_.On(Life::Started)) {
    unanswered_.reset();
  }
}

void EnginePolicy::LoadCommitted(int view) {
  if (!ShowsVisits(view)) {
    return;
  }
  (void)turns_.On(view, PageProcessTurns::Event::Committed);
  (void)visit_.On(Life::Committed);
  // The page's script runs from now on, in the process that took the load.
  actions_.FindPageProcesses();
  RequestOut();
  StartStandby();
}

void EnginePolicy::LoadFinished(int view, bool still_loading) {
  if (LoadsTheEmptyPage(view)) {
    // Not the end of the page's own load that the empty page cut short: a load sent while
    // the empty page still loads may be lost.
    if (!still_loading) {
      EmptyPageLoaded(view);
    }
    return;
  }
  if (!ShowsVisits(view) || !visit_.On(Life::Finished)) {
    return;  // the end of a page the view no longer shows, or of the load a request replaced
  }
  Report(kLoadEnded);
  RequestOut();
  StartStandby();
}

bool EnginePolicy::LoadFailed(int view, bool cancelled_on_its_own) {
  if (!ShowsVisits(view)) {
    return false;  // no failure page for the empty page or a page replaced by it; its end follows
  }
  const bool network_stopped = network_ != Network::Answering;
  const auto cause =
      network_stopped ? LoadRetries::Cause::NetworkProcessStopped : LoadRetries::Cause::CancelledOnItsOwn;
  // A page that has come is not sent again for the network process's stop, which the
  // program made: its loads were stopped first (QuietNetworkStop.h).
  const bool lost =
      (network_stopped && visit_.BeforeItsPage()) || (cancelled_on_its_own && visit_.OnItsWay());
  if (lost && SendAgain(cause)) {
    return false;  // the end that follows is of the lost load
  }
  const bool stands = visit_.On(Life::Failed);  // not of a load the request in hand replaced
  if (stands) {
    Report(kLoadEnded);
  }
  RequestOut();
  StartStandby();
  return stands;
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
  if (was == Process::Launching) {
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

void EnginePolicy::RequestStarted(int view) {
  const bool flooding = Floods(view);
  requests_.at(view).Count(Steady(clock_.Now()));
  if (!flooding && Floods(view)) {
    actions_.WakeNetworkWatch();
  }
}

bool EnginePolicy::Floods(int view) const {
  return requests_.at(view).InTheLastSecond(Steady(clock_.Now())) >= kFloodOfRequests;
}

bool EnginePolicy::AnyFloods() const {
  for (int view = 0; view < kViews; ++view) {
    if (Floods(view)) {
      return true;
    }
  }
  return false;
}

bool EnginePolicy::NetworkAnswersMatter() const {
  const bool page_came = asked_.empty() && visit_.PageCame();
  return network_ != Network::Answering || !page_came || AnyFloods();
}

void EnginePolicy::StopTheNetworkProcessAtTheStep(int left, PageProcessTurns::Turn& turn) {
  // The page left may have thousands of loads in that process. Its own process goes first,
  // and they with it (QuietNetworkStop.h): the visit must not wait for it to let go of them.
  process_due_.at(left).reset();
  actions_.EndProcess(left);
  turn.probe.reset();
  StartAgainSoon(turns_.ProcessEnded(left));
  if (actions_.StopNetworkProcess()) {
    Tell(kNetworkStopped);
  }
  NetworkProcessRestarts();
}

void EnginePolicy::StopTheNetworkProcessOnceQuiet() {
  network_ = Network::Stopping;
  actions_.StopNetworkProcessOnceQuiet(turns_.Shown());
}

void EnginePolicy::LookAtTheNetworkProcessAgain() {
  const bool page_came = asked_.empty() && visit_.PageCame();
  if (network_ == Network::Answering && !page_came &&
      actions_.NetworkProcessHeld(kNetworkAnswerAtMost, AnyFloods())) {
    StopTheNetworkProcessOnceQuiet();
  }
}

void EnginePolicy::NetworkProcessMayBeBuried() {
  // The page shown floods a held or slow process with requests: it is burying it, and its
  // scripts, which send them, are stopped. Not when no page of a visit is shown: the page
  // before, gone at the step, may have buried it, and the step sees to that.
  const int view = turns_.Shown();
  const bool page_came = asked_.empty() && visit_.PageCame();
  if (network_ != Network::Answering || !page_came || !Floods(view)) {
    return;
  }
  actions_.StillScripts(view);
  Tell("Project1: the page shown, " + address_ +
       ", sends the browser's network process more requests than it can take; its scripts are stopped, and "
       "the page stays shown as it is.\n");
  StopTheNetworkProcessOnceQuiet();
}

void EnginePolicy::NetworkProcessStopped(bool stopped) {
  if (network_ != Network::Stopping) {
    return;
  }
  if (stopped) {
    Tell(kNetworkStopped);
  }
  NetworkProcessRestarts();
}

// A request sent at once could reach a page process before it has seen the old network
// process go, and fail there: the requests wait for the next one's first answer (the watch
// has it started at once), the visit then paying neither for a failure nor for its launch.
void EnginePolicy::NetworkProcessRestarts() {
  network_ = Network::Restarting;
  Arm(network_restart_, kNetworkRestartAtMost, [this] { NetworkProcessStarted(); });
}

void EnginePolicy::NetworkProcessStarted() {
  if (network_ != Network::Restarting) {
    return;
  }
  network_restart_.reset();
  network_ = Network::Answering;
  SendNext();  // what waited for the new process
}

}  // namespace platform
