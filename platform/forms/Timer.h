#pragma once
// TTimer: ticks every Interval milliseconds while Enabled and an OnTimer handler is set.
// Assigning a different interval restarts the countdown from that moment; assigning the
// same interval leaves the running countdown alone; disabling stops the ticks.
//
// A tick that runs on time keeps to a grid of absolute deadlines: the next one is due a
// whole interval after the deadline just passed, not after the moment the loop got to it,
// so the loop's few milliseconds of lateness per tick do not add up over a long run. That
// lateness is taken from the interval after it, which is only fair while it is small: a
// tick later than kOnTimeLateness (the program was stopped, the loop was held) starts a
// whole interval from when it ran, and the grid from there, so the page it shows gets its
// whole wait instead of what is left of an interval that has passed. Deadlines missed by
// a tick on time (an interval shorter than that lateness) are skipped, not made up in a
// burst.
//
// Enabling a disabled timer starts a full interval from that moment. An interval of 0
// never ticks. A tick that comes while the handler is still running (a modal box inside
// it runs a nested loop) is skipped.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/forms/Clock.h"

namespace platform {

class TApplication;

class TTimer {
 public:
  using Handler = std::function<void()>;

  // The most a tick may come after its deadline and still keep to the grid: well above
  // the loop's usual lateness, and too little to see on a countdown in whole seconds.
  static constexpr std::chrono::milliseconds kOnTimeLateness{50};

  explicit TTimer(TApplication& application);
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  [[nodiscard]] bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  [[nodiscard]] std::uint32_t Interval() const { return interval_; }
  void SetInterval(std::uint32_t milliseconds);
  // Setting the handler restarts the countdown; an empty handler stops the ticks.
  void SetOnTimer(Handler handler);

  // The deadline of the next tick, for tests and diagnostics; only meaningful while armed.
  [[nodiscard]] bool Armed() const { return alarm_ != nullptr; }
  [[nodiscard]] Clock::Instant NextTick() const { return deadline_; }

 private:
  [[nodiscard]] bool CanTick() const;
  [[nodiscard]] Clock::Instant Period() const;
  [[nodiscard]] Clock::Instant NextDeadlineAfter(Clock::Instant passed) const;
  void Restart();
  void Arm(Clock::Instant deadline);
  void Tick();

  TApplication& application_;
  bool enabled_ = true;
  std::uint32_t interval_ = 1000;
  Handler on_timer_;
  Clock::Instant deadline_{};
  std::unique_ptr<Clock::Alarm> alarm_;
  bool in_handler_ = false;
};

}  // namespace platform
