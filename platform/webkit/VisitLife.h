#pragma once
// The life of the visit in hand: the request the engine sent last, from its sending to the
// end of its load. WebKit tells of a load through the events of the view showing it; an
// event the state has no transition for is of a load the request replaced (or of one the
// view no longer shows), and is ignored. Pure: the engine says what happened and reads the
// state.

#include <optional>

namespace platform {

class VisitLife {
 public:
  enum class State {
    None,       // nothing sent yet, or what was sent is in a view no longer shown
    Asked,      // to be sent again: it was lost on its way, or held by its view's process
    Sent,       // its request is with WebKit and not yet taken by the page process
    Held,       // sent, and not taken in time: the process holds it; another view is to take it
    Started,    // the page process has taken the load
    Committed,  // the page's first data have come
    Loaded,     // the page has loaded whole
    Failed,     // ended without its page: a failure told, a launch refused, a loss not sent again
  };

  enum class Event {
    Sent,        // a request goes to WebKit: a new visit's, or the one in hand again
    Unanswered,  // the request has waited its time for the page process
    Started,     // a load began in the view shown (also the page's own navigation, or our failure page)
    Committed,
    Finished,
    Lost,     // the load went astray and is to be sent again
    Failed,   // WebKit tells that the load which began failed, and it is not sent again
    GivenUp,  // its process ended under it, and it is not sent again
    Refused,  // no page process could take it
    Left,     // another view shows the visits from now on
  };

  [[nodiscard]] State Now() const { return state_; }
  // Takes `event`: true when the state had a transition for it, false when it was ignored.
  bool On(Event event);

  // The state `state` goes to on `event`; nothing when the event is ignored there.
  [[nodiscard]] static std::optional<State> Next(State state, Event event);

  // The request is on its way and its load has not ended.
  [[nodiscard]] bool OnItsWay() const;
  // The request is on its way and its page has not come.
  [[nodiscard]] bool BeforeItsPage() const;
  // The page of the request has come, or what stands for it (a failure told).
  [[nodiscard]] bool PageCame() const;

 private:
  State state_ = State::None;
};

}  // namespace platform
