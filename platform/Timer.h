#pragma once
// TTimer: ticks every Interval milliseconds while Enabled and an OnTimer handler is set.
// Assigning a different interval restarts the countdown from that moment; assigning the
// same interval leaves the running countdown alone; disabling stops the ticks. Ticks are
// scheduled against absolute deadlines, so they do not drift over a long run.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Clock.h"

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
  void SetOnTimer(Handler handler);

  // The deadline of the next tick, for tests and diagnostics; only meaningful while armed.
  [[nodiscard]] bool Armed() const { return alarm_ != nullptr; }
  [[nodiscard]] Clock::Instant NextTick() const { return deadline_; }

 private:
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
