#pragma once
// TTimer: ticks every Interval milliseconds while Enabled and an OnTimer handler is set.
// Assigning a different interval restarts the countdown from that moment; assigning the
// same interval leaves the running countdown alone; disabling stops the ticks. Ticks are
// scheduled against absolute deadlines, so they do not drift over a long run; deadlines
// missed while the loop was busy are skipped, not made up in a burst. Enabling a disabled
// timer starts a full interval from that moment. An interval of 0 never ticks. A tick
// that comes while the handler is still running (a modal box inside it runs a nested
// loop) is skipped.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/forms/Clock.h"

namespace platform {

class TApplication;

class TTimer {
 public:
  using Handler = std::function<void()>;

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
