#include "platform/forms/Timer.h"

#include <chrono>
#include <utility>

#include "platform/forms/Application.h"

namespace platform {

namespace {

// Clears the flag when the handler returns, also by an error.
class HandlerScope {
 public:
  explicit HandlerScope(bool& flag) : flag_(flag) { flag = true; }
  ~HandlerScope() { flag_ = false; }
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;
  HandlerScope(HandlerScope&&) = delete;
  HandlerScope& operator=(HandlerScope&&) = delete;

 private:
  bool& flag_;
};

}  // namespace

TTimer::TTimer(TApplication& application) : application_(application) {}

// The alarm is a member, so destroying the timer cancels a pending tick.
TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) {
    return;
  }
  enabled_ = enabled;
  Restart();
}

void TTimer::SetInterval(std::uint32_t milliseconds) {
  if (milliseconds == interval_) {
    return;
  }
  interval_ = milliseconds;
  Restart();
}

void TTimer::SetOnTimer(Handler handler) {
  on_timer_ = std::move(handler);
  Restart();
}

bool TTimer::CanTick() const { return enabled_ && interval_ > 0 && on_timer_; }

Clock::Instant TTimer::Period() const { return std::chrono::milliseconds(interval_); }

// A full interval from now, or no tick at all.
void TTimer::Restart() {
  if (!CanTick()) {
    alarm_.reset();
    return;
  }
  Arm(application_.GetClock().Now() + Period());
}

void TTimer::Arm(Clock::Instant deadline) {
  deadline_ = deadline;
  alarm_ = application_.GetClock().ScheduleAt(deadline, [this] { Tick(); });
}

// On time, the next deadline lies a whole number of intervals after the one that has just
// passed, so small lateness does not shift the ticks after it; deadlines already missed are
// skipped. Later than that, a whole interval from now.
Clock::Instant TTimer::NextDeadlineAfter(Clock::Instant passed) const {
  const auto now = application_.GetClock().Now();
  const auto period = Period();
  if (now - passed > kOnTimeLateness) {
    return now + period;
  }
  if (now < passed + period) {
    return passed + period;
  }
  return passed + period * ((now - passed) / period + 1);
}

void TTimer::Tick() {
  // Arm the next tick before the handler runs: the handler may change the interval or
  // disable the timer, which replaces or cancels this schedule.
  Arm(NextDeadlineAfter(deadline_));
  // A nested loop inside the handler (a modal box) must not run the handler again.
  if (in_handler_) {
    return;
  }
  const HandlerScope scope(in_handler_);
  on_timer_();
}

}  // namespace platform
