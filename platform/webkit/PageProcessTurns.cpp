/*
 * Moves each view through a table of states; the view numbers returned tell the caller what to
 * load or start. A view that Visit leaves goes from Shown to Probed, then to Waiting when it
 * answers or to Starting when it does not. Only Visit makes a view Shown.
 */
#include "platform/webkit/PageProcessTurns.h"

namespace platform {

PageProcessTurns::Turn PageProcessTurns::Visit(bool shown_answers) {
  const int next = NextView(shown_answers);
  Turn turn{next, std::nullopt};
  // With view 0 Shown and view 1 Waiting, the visit takes view 1 and probes view 0. Staying in the
  // same view needs no probe.
  if (next != shown_ && visited_ && states_.at(shown_) == State::Shown) {
    states_.at(shown_) = State::Probed;
    turn.probe = shown_;
  }
  states_.at(next) = State::Shown;
  shown_ = next;
  visited_ = true;
  started_again_ = {};
  return turn;
}

int PageProcessTurns::NextView(bool shown_answers) const {
  if (const auto waiting = ViewIn(State::Waiting)) {
    return *waiting;
  }
  if (shown_answers && states_.at(shown_) == State::Shown) {
    return shown_;
  }
  if (const auto starting = ViewIn(State::Starting)) {
    return *starting;
  }
  return shown_;
}

std::optional<int> PageProcessTurns::ViewIn(State state) const {
  for (int view = 0; view < kViews; ++view) {
    if (states_.at(view) == state) {
      return view;
    }
  }
  return std::nullopt;
}

void PageProcessTurns::EmptyPageLoaded(int view) {
  auto& state = states_.at(view);
  // A visit may have taken the view while it was Starting; its late empty page must not turn Shown
  // into Waiting.
  if (state == State::Starting || state == State::Probed) {
    state = State::Waiting;
  }
}

std::optional<int> PageProcessTurns::StandbyDue() {
  const auto idle = ViewIn(State::Idle);
  if (idle) {
    states_.at(*idle) = State::Starting;
  }
  return idle;
}

bool PageProcessTurns::ProbeTimedOut(int view) {
  auto& state = states_.at(view);
  // An answer, a visit or an ended process may have come before the timeout.
  if (state != State::Probed) {
    return false;
  }
  state = State::Starting;
  return true;
}

std::optional<int> PageProcessTurns::ProcessEnded(int view) {
  auto& state = states_.at(view);
  if (state == State::Shown) {
    return StandbyDue();
  }
  if (state == State::Idle) {
    return std::nullopt;
  }
  if (started_again_.at(view)) {
    state = State::Idle;
    return std::nullopt;
  }
  started_again_.at(view) = true;
  state = State::Starting;
  return view;
}

void PageProcessTurns::StartFailed(int view) {
  if (states_.at(view) != State::Shown) {
    states_.at(view) = State::Idle;
  }
}

}  // namespace platform
