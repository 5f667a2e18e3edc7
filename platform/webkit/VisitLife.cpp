#include "platform/webkit/VisitLife.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {

using State = VisitLife::State;
using Event = VisitLife::Event;

struct Transition {
  State from;
  Event event;
  State to;
};

// Every transition; what is not here is ignored. Sent and Left come in any state, so they
// are not listed.
constexpr std::array kTransitions{
    Transition{State::Sent, Event::Unanswered, State::Held},
    // A load beginning in the view: the request taken, the page's own navigation after it
    // came, or the program's failure page.
    Transition{State::Sent, Event::Started, State::Started},
    Transition{State::Held, Event::Started, State::Started},
    Transition{State::Started, Event::Started, State::Started},
    Transition{State::Committed, Event::Started, State::Started},
    Transition{State::Loaded, Event::Started, State::Started},
    Transition{State::Failed, Event::Started, State::Started},
    Transition{State::Started, Event::Committed, State::Committed},
    Transition{State::Started, Event::Finished, State::Loaded},
    Transition{State::Committed, Event::Finished, State::Loaded},
    Transition{State::Sent, Event::Lost, State::Asked},
    Transition{State::Held, Event::Lost, State::Asked},
    Transition{State::Started, Event::Lost, State::Asked},
    Transition{State::Committed, Event::Lost, State::Asked},
    // A failure told while the request is still on its way is of the load it replaced.
    Transition{State::Started, Event::Failed, State::Failed},
    Transition{State::Committed, Event::Failed, State::Failed},
    Transition{State::Asked, Event::GivenUp, State::Failed},
    Transition{State::Sent, Event::GivenUp, State::Failed},
    Transition{State::Held, Event::GivenUp, State::Failed},
    Transition{State::Started, Event::GivenUp, State::Failed},
    Transition{State::Committed, Event::GivenUp, State::Failed},
};

}  // namespace

std::optional<VisitLife::State> VisitLife::Next(State state, Event event) {
  switch (event) {
    case Event::Sent:
      return State::Sent;
    case Event::Left:
      return State::None;
    case Event::Refused:
      return State::Failed;
    default:
      break;
  }
  const auto* found = std::ranges::find_if(kTransitions, [&](const Transition& transition) {
    return transition.from == state && transition.event == event;
  });
  if (found == kTransitions.end()) {
    return std::nullopt;
  }
  return found->to;
}

bool VisitLife::On(Event event) {
  const auto next = Next(state_, event);
  if (!next) {
    return false;
  }
  state_ = *next;
  return true;
}

bool VisitLife::OnItsWay() const { return BeforeItsPage() || state_ == State::Committed; }

bool VisitLife::BeforeItsPage() const {
  return state_ == State::Sent || state_ == State::Held || state_ == State::Started;
}

bool VisitLife::PageCame() const {
  return state_ == State::Committed || state_ == State::Loaded || state_ == State::Failed;
}

}  // namespace platform
