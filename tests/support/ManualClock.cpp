#include "support/ManualClock.h"

#include <algorithm>

namespace testing_support {

// Removes its entry when destroyed; the clock may already be gone.
class ManualClock::ManualAlarm : public Alarm {
 public:
  ManualAlarm(std::weak_ptr<State> state, Key key) : state_(std::move(state)), key_(std::move(key)) {}
  ~ManualAlarm() override {
    if (auto state = state_.lock()) {
      state->pending.erase(key_);
    }
  }
  ManualAlarm(const ManualAlarm&) = delete;
  ManualAlarm& operator=(const ManualAlarm&) = delete;
  ManualAlarm(ManualAlarm&&) = delete;
  ManualAlarm& operator=(ManualAlarm&&) = delete;

 private:
  std::weak_ptr<State> state_;
  Key key_;
};

ManualClock::ManualClock(Instant start) : start_(start) { state_->now = start; }

std::unique_ptr<platform::Clock::Alarm> ManualClock::ScheduleAt(Instant deadline, Callback callback) {
  const Key key{deadline, state_->scheduled++};
  state_->pending.emplace(key, std::move(callback));
  return std::make_unique<ManualAlarm>(state_, key);
}

void ManualClock::AdvanceTo(Instant instant) {
  const auto state = state_;  // keeps the state alive while callbacks run
  while (!state->pending.empty() && state->pending.begin()->first.first + state->lateness <= instant) {
    auto due = state->pending.extract(state->pending.begin());
    state->now = std::max(state->now, due.key().first + state->lateness);
    due.mapped()();  // the entry is out of the map, so its alarm may be destroyed meanwhile
  }
  state->now = std::max(state->now, instant);
}

std::int64_t ManualClock::ElapsedMs() const {
  return std::chrono::duration_cast<Ms>(state_->now - start_).count();
}

}  // namespace testing_support
