#pragma once
// How often a visit's load lost on its way is sent again: a few times at most, and only
// soon after the visit's step. Three things lose a load that deserves another try: the
// network layer cancelling it on its own (CancelledLoadResend.h), its page process ending
// under it, and the network process stopped under it. Each has its own number of tries,
// and the tries of one visit count together. Pure, on the caller's clock.

#include <chrono>

#include "platform/forms/Clock.h"

namespace platform {

class LoadRetries {
 public:
  enum class Cause {
    CancelledOnItsOwn,      // by the network layer, with nothing learnt of the server
    ProcessEnded,           // the page process that had it crashed, or was killed
    NetworkProcessStopped,  // the program stopped the network process it waited in
  };

  // A visit is asked for at `now`: it has all its tries again.
  void Begin(Clock::Instant now);
  // True when the load lost by `cause` at `now` is to be sent again, and counts that try.
  [[nodiscard]] bool Again(Cause cause, Clock::Instant now);

  // The tries a visit has when `cause` loses its load, counting those before it.
  [[nodiscard]] static int TriesFor(Cause cause);
  // A load lost later than this after its step is not sent again: its page has long been
  // on screen, or the next step is near.
  static constexpr std::chrono::seconds kWindow{10};

 private:
  Clock::Instant begun_{};
  int sent_again_ = 0;
};

}  // namespace platform
