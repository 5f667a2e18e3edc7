#include <utility>

#include "platform/webkit/EnginePolicy.h"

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

}  // namespace

void EnginePolicy::Visit(const std::string& address) {
  actions_.HideNotice();
  const int from = turns_.Shown();
  const bool shown_loaded = visit_.Now() == VisitLife::State::Loaded;
  asked_.push_back(address);
  retries_.Begin(clock_.Now());
  const bool held = NetworkHeldAtTheStep(from);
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
  WatchTheNetworkAfterTheStep();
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
    case Process::Queued:
    case Process::Launching:
      break;
    case Process::Starting:
      if (MoveToTheWaitingView()) {
        return;
      }
      // Its new process takes the request right after its empty page; should it not take
      // it in time, the visit moves on (Unanswered).
      process_due_.at(view).reset();
      (void)turns_.On(view, PageProcessTurns::Event::Sent);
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
  const bool launched = turns_.On(view, PageProcessTurns::Event::Committed);
  (void)visit_.On(Life::Committed);
  // The page's script runs from now on, in the process that took the load.
  actions_.FindPageProcesses();
  if (launched) {
    ProcessStarted(view);  // late for its empty page: its first page is this one
  }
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

}  // namespace platform
