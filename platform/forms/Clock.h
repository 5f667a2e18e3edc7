#pragma once
// A monotonic clock that can call back at an absolute deadline. The program runs it
// on the GLib main loop; tests drive a ManualClock by hand.

#include <chrono>
#include <functional>
#include <memory>

namespace platform {

class Clock {
 public:
  using Instant = std::chrono::microseconds;  // since an arbitrary, fixed epoch
  using Callback = std::function<void()>;

  // A pending callback; destroying it cancels the callback if it has not run yet.
  class Alarm {
   public:
    virtual ~Alarm() = default;
  };

  virtual ~Clock() = default;
  [[nodiscard]] virtual Instant Now() const = 0;
  // Calls `callback` once, from the event loop, as soon as Now() >= deadline.
  [[nodiscard]] virtual std::unique_ptr<Alarm> ScheduleAt(Instant deadline, Callback callback) = 0;
};

}  // namespace platform
