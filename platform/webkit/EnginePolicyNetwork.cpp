#include "platform/webkit/EnginePolicy.h"

namespace platform {

namespace {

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

RequestRate::Clock::time_point Steady(Clock::Instant now) {
  return RequestRate::Clock::time_point(std::chrono::duration_cast<RequestRate::Clock::duration>(now));
}

}  // namespace

// Known by a question that has waited since before the step.
bool EnginePolicy::NetworkHeldAtTheStep(int shown) {
  return network_ == Network::Answering && actions_.NetworkProcessHeld(kNetworkAnswerAtAStep, Floods(shown));
}

void EnginePolicy::WatchTheNetworkAfterTheStep() {
  Arm(network_look_, kNetworkLookAgainAfter, [this] { LookAtTheNetworkProcessAgain(); });
  actions_.WakeNetworkWatch();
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
