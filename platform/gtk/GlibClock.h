#pragma once
// The clock timers run on in the program: GLib's monotonic time, with alarms dispatched
// by the GLib main loop (and so by the nested loops of modal boxes too).

#include <memory>

#include "platform/forms/Clock.h"

namespace platform {

class GlibClock : public Clock {
 public:
  [[nodiscard]] Instant Now() const override;
  // The alarm is a main-loop source whose ready time is the deadline: the loop wakes for
  // it no earlier than the deadline and about a millisecond after it at most.
  [[nodiscard]] std::unique_ptr<Alarm> ScheduleAt(Instant deadline, Callback callback) override;
};

}  // namespace platform
