#include "keeper/KeeperState.h"

#include <algorithm>
#include <array>
#include <utility>

namespace keeper {

namespace {

// Where a decision's value comes from.
enum class Status { kNone, kEventValue, kClosedCode, kZero, kOne };

struct Transition {
  Phase From;
  KeeperEvent On;
  Phase To;
  Action Act;
  Status Value = Status::kNone;
  bool Store = false;
};

using P = Phase;
using E = KeeperEvent;
using A = Action;
using S = Status;

constexpr auto kTable = std::to_array<Transition>({
    // The walk: the first page, a death after it that starts the walk again, and a death
    // the walk cannot go on from.
    {P::kFirstStart, E::kStep, P::kWalking, A::kNone},
    {P::kFirstStart, E::kKilled, P::kTellingWhy, A::kGiveUp},
    {P::kWalking, E::kStep, P::kWalking, A::kNone},
    {P::kWalking, E::kKilled, P::kRestarted, A::kRestart, S::kNone, true},
    {P::kRestarted, E::kStep, P::kResumed, A::kNone},
    {P::kRestarted, E::kKilled, P::kTellingWhy, A::kGiveUp, S::kNone, true},
    {P::kResumed, E::kStep, P::kResumed, A::kNone},
    {P::kResumed, E::kKilled, P::kRestarted, A::kRestart, S::kNone, true},
    {P::kResumed, E::kKilledAtOnce, P::kTellingWhy, A::kGiveUp, S::kNone, true},
    // A session's end is passed on to whichever process runs; the window's then ends it.
    {P::kFirstStart, E::kSessionSignal, P::kEnding, A::kPassOnSignal, S::kEventValue},
    {P::kWalking, E::kSessionSignal, P::kEnding, A::kPassOnSignal, S::kEventValue},
    {P::kRestarted, E::kSessionSignal, P::kEnding, A::kPassOnSignal, S::kEventValue},
    {P::kResumed, E::kSessionSignal, P::kEnding, A::kPassOnSignal, S::kEventValue},
    {P::kEnding, E::kSessionSignal, P::kEnding, A::kPassOnSignal, S::kEventValue},
    {P::kClosed, E::kSessionSignal, P::kClosed, A::kPassOnSignal, S::kEventValue},
    {P::kTellingWhy, E::kSessionSignal, P::kTellingWhy, A::kPassOnSignal, S::kEventValue},
    {P::kEnding, E::kStep, P::kEnding, A::kNone},
    {P::kEnding, E::kKilled, P::kDone, A::kExit, S::kZero, true},  // it could not store: here instead
    // The window closed for good: it has stored, and its exit code is the program's.
    {P::kFirstStart, E::kWindowClosed, P::kClosed, A::kNone},
    {P::kWalking, E::kWindowClosed, P::kClosed, A::kNone},
    {P::kRestarted, E::kWindowClosed, P::kClosed, A::kNone},
    {P::kResumed, E::kWindowClosed, P::kClosed, A::kNone},
    {P::kEnding, E::kWindowClosed, P::kClosed, A::kNone},
    {P::kClosed, E::kKilled, P::kDone, A::kExit, S::kClosedCode},
    // A process that ends by itself ends the program with its status.
    {P::kFirstStart, E::kExited, P::kDone, A::kExit, S::kEventValue},
    {P::kWalking, E::kExited, P::kDone, A::kExit, S::kEventValue},
    {P::kRestarted, E::kExited, P::kDone, A::kExit, S::kEventValue},
    {P::kResumed, E::kExited, P::kDone, A::kExit, S::kEventValue},
    {P::kEnding, E::kExited, P::kDone, A::kExit, S::kEventValue},
    {P::kClosed, E::kExited, P::kDone, A::kExit, S::kEventValue},
    // The box that told why has gone, however it went.
    {P::kTellingWhy, E::kExited, P::kDone, A::kExit, S::kOne},
    {P::kTellingWhy, E::kKilled, P::kDone, A::kExit, S::kOne},
});

}  // namespace

Decision KeeperState::Take(KeeperEvent event, int value) {
  const auto* row =
      std::ranges::find_if(kTable, [&](const Transition& t) { return t.From == phase_ && t.On == event; });
  if (row == kTable.end()) {
    return {};
  }
  Decision decision;
  decision.Act = row->Act;
  switch (row->Value) {
    case Status::kEventValue:
      decision.Value = value;
      break;
    case Status::kClosedCode:
      decision.Value = closed_exit_code_;
      break;
    case Status::kOne:
      decision.Value = 1;
      break;
    case Status::kZero:
    case Status::kNone:
      break;
  }
  decision.Store = row->Store && unsaved_;
  unsaved_ = unsaved_ && !decision.Store;
  if (decision.Act == Action::kGiveUp && phase_ != Phase::kFirstStart) {
    decision.Reason = GiveUpReason::kAgainAtOnce;
  }
  if (decision.Act == Action::kRestart || decision.Act == Action::kGiveUp) {
    decision.Fatal = std::exchange(fatal_, {});
  }
  phase_ = row->To;
  return decision;
}

Decision KeeperState::OnRecord(const Record& record, KeeperClock::time_point now) {
  if (const auto* fatal = std::get_if<FatalError>(&record)) {
    fatal_ = fatal->Message;
    return {};
  }
  if (const auto* closed = std::get_if<WindowClosed>(&record)) {
    closed_exit_code_ = closed->ExitCode;
    return Take(KeeperEvent::kWindowClosed, 0);
  }
  const Phase before = phase_;
  Decision decision = Take(KeeperEvent::kStep, 0);
  if (phase_ == Phase::kWalking || phase_ == Phase::kResumed || phase_ == Phase::kEnding) {
    last_report_ = std::get<platform::WalkReport>(record);
    unsaved_ = true;
  }
  if (before == Phase::kRestarted && phase_ == Phase::kResumed) {
    first_page_ = now;
  }
  return decision;
}

Decision KeeperState::OnSessionSignal(int signal) { return Take(KeeperEvent::kSessionSignal, signal); }

Decision KeeperState::OnExited(int status) { return Take(KeeperEvent::kExited, status); }

Decision KeeperState::OnKilled(int signal, KeeperClock::time_point now) {
  const bool at_once = phase_ == Phase::kResumed && now - first_page_ < kAtOnce;
  return Take(at_once ? KeeperEvent::kKilledAtOnce : KeeperEvent::kKilled, signal);
}

}  // namespace keeper
