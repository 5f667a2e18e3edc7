#pragma once
// A clock the test moves by hand. Advancing it runs the alarms that fall due in deadline
// order (first scheduled first on a tie), each with Now() at its own deadline. A callback
// may advance the clock itself, as a modal box's nested loop would. Block and SetLateness
// stand for a busy event loop that delivers alarms after their deadlines.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "platform/forms/Clock.h"

namespace testing_support {

class ManualClock : public platform::Clock {
 public:
  using Ms = std::chrono::milliseconds;

  explicit ManualClock(Instant start = Instant{0});

  [[nodiscard]] Instant Now() const override { return state_->now; }
  [[nodiscard]] std::unique_ptr<Alarm> ScheduleAt(Instant deadline, Callback callback) override;

  void Advance(Ms duration) { AdvanceTo(Now() + duration); }
  void Advance(std::int64_t milliseconds) { Advance(Ms{milliseconds}); }
  void AdvanceTo(Instant instant);

  // Time passes without the loop running any alarm; the next Advance runs the overdue ones.
  void Block(Ms duration) { state_->now += duration; }
  // From now on every alarm runs `lateness` after its deadline.
  void SetLateness(Ms lateness) { state_->lateness = lateness; }

  [[nodiscard]] std::size_t PendingAlarms() const { return state_->pending.size(); }
  // Milliseconds since the clock's start, for readable assertions.
  [[nodiscard]] std::int64_t ElapsedMs() const;

 private:
  using Key = std::pair<Instant, std::uint64_t>;  // deadline, order of scheduling
  struct State {
    Instant now{};
    Instant lateness{};
    std::uint64_t scheduled = 0;
    std::map<Key, Callback> pending;
  };
  class ManualAlarm;

  Instant start_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace testing_support
