#include "platform/webkit/PageProcessTurns.h"

#include <algorithm>

namespace platform {

namespace {

using State = PageProcessTurns::State;
using Event = PageProcessTurns::Event;

enum class Role { Any, Shown, NotShown };

struct Transition {
  State from;
  Event event;
  Role role;
  State to;
};

constexpr std::array kTransitions{
    Transition{State::Idle, Event::StartDue, Role::Any, State::Checking},
    // A new process starts with the empty page, the shown view's too: a visit waiting for it
    // may yet go to the other view, should that one be ready first.
    Transition{State::Checking, Event::CheckPassed, Role::Any, State::Starting},
    Transition{State::Checking, Event::CheckFailed, Role::Any, State::Idle},
    Transition{State::Starting, Event::EmptyPageLoaded, Role::NotShown, State::Waiting},
    Transition{State::Starting, Event::EmptyPageLoaded, Role::Shown, State::Shown},
    // The visit goes to the new process at once: it takes the request as soon as it has
    // shown the empty page, without a word from the program in between.
    Transition{State::Starting, Event::Sent, Role::Shown, State::Queued},
    Transition{State::Queued, Event::EmptyPageLoaded, Role::Shown, State::Launching},
    Transition{State::Probed, Event::EmptyPageLoaded, Role::NotShown, State::Waiting},
    // A new process that does not show the empty page is given up; the shown view's visit
    // is sent to it all the same.
    Transition{State::Starting, Event::StartTimedOut, Role::NotShown, State::Idle},
    Transition{State::Starting, Event::StartTimedOut, Role::Shown, State::Launching},
    Transition{State::Probed, Event::ProbeTimedOut, Role::NotShown, State::Checking},
    // Replaced while nothing waits for it; a visit meanwhile goes where it would while a
    // new process starts.
    Transition{State::Waiting, Event::OverBudget, Role::NotShown, State::Checking},
    Transition{State::Waiting, Event::Chosen, Role::NotShown, State::Shown},
    Transition{State::Shown, Event::Left, Role::Shown, State::Probed},
    Transition{State::Queued, Event::Left, Role::Shown, State::Probed},
    Transition{State::Launching, Event::Left, Role::Shown, State::Probed},
    Transition{State::Launching, Event::Committed, Role::Shown, State::Shown},
    Transition{State::Starting, Event::Ended, Role::Any, State::Idle},
    Transition{State::Queued, Event::Ended, Role::Any, State::Idle},
    Transition{State::Launching, Event::Ended, Role::Any, State::Idle},
    Transition{State::Waiting, Event::Ended, Role::Any, State::Idle},
    Transition{State::Shown, Event::Ended, Role::Any, State::Idle},
    Transition{State::Probed, Event::Ended, Role::Any, State::Idle},
};

bool Fits(Role role, bool shown) { return role == Role::Any || (role == Role::Shown) == shown; }

}  // namespace

std::optional<State> PageProcessTurns::Next(State state, Event event, bool shown) {
  const auto* found = std::ranges::find_if(kTransitions, [&](const Transition& transition) {
    return transition.from == state && transition.event == event && Fits(transition.role, shown);
  });
  if (found == kTransitions.end()) {
    return std::nullopt;
  }
  return found->to;
}

PageProcessTurns::PageProcessTurns(bool first_starts)
    : states_{first_starts ? State::Starting : State::Idle, State::Idle} {}

bool PageProcessTurns::On(int view, Event event) {
  const auto next = Next(states_.at(view), event, view == shown_);
  if (next) {
    states_.at(view) = *next;
  }
  return next.has_value();
}

PageProcessTurns::Turn PageProcessTurns::Visit(bool shown_answers) {
  const Turn turn = SwitchTo(NextView(shown_answers));
  started_again_ = {};
  return turn;
}

std::optional<PageProcessTurns::Turn> PageProcessTurns::ToTheWaitingView() {
  if (const auto waiting = OtherIn(State::Waiting)) {
    return SwitchTo(*waiting);
  }
  return std::nullopt;
}

PageProcessTurns::Turn PageProcessTurns::SwitchTo(int view) {
  Turn turn{view, std::nullopt};
  if (view == shown_) {
    return turn;
  }
  const int left = shown_;
  (void)On(view, Event::Chosen);
  const bool probed = On(left, Event::Left);
  shown_ = view;
  if (probed) {
    turn.probe = left;
  }
  return turn;
}

int PageProcessTurns::NextView(bool shown_answers) const {
  if (const auto waiting = OtherIn(State::Waiting)) {
    return *waiting;
  }
  if (shown_answers && states_.at(shown_) == State::Shown) {
    return shown_;
  }
  if (const auto starting = OtherIn(State::Starting)) {
    return *starting;
  }
  if (const auto checking = OtherIn(State::Checking)) {
    return *checking;
  }
  return shown_;
}

std::optional<int> PageProcessTurns::OtherIn(State state) const {
  for (int view = 0; view < kViews; ++view) {
    if (view != shown_ && states_.at(view) == state) {
      return view;
    }
  }
  return std::nullopt;
}

std::optional<int> PageProcessTurns::StandbyDue() {
  const auto idle = OtherIn(State::Idle);
  if (idle) {
    (void)On(*idle, Event::StartDue);
  }
  return idle;
}

std::optional<int> PageProcessTurns::ProcessEnded(int view) {
  if (!On(view, Event::Ended)) {
    return std::nullopt;  // it had no process running, or one only being checked
  }
  if (view == shown_) {
    return StandbyDue();
  }
  if (started_again_.at(view)) {
    return std::nullopt;
  }
  started_again_.at(view) = true;
  (void)On(view, Event::StartDue);
  return view;
}

}  // namespace platform
