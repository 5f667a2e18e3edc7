#pragma once
// How many requests a page has started lately. One that buries the network process starts
// thousands a second, without end; the heaviest ordinary page starts some hundreds as it
// loads. Counted in quarters of a second, so that a flood costs a count each.

#include <array>
#include <chrono>
#include <cstdint>

namespace platform {

class RequestRate {
 public:
  using Clock = std::chrono::steady_clock;

  void Count(Clock::time_point now);
  // The requests started in the last second before `now`, to a quarter of a second.
  [[nodiscard]] int InTheLastSecond(Clock::time_point now) const;

 private:
  static constexpr std::chrono::milliseconds kQuarter{250};
  static constexpr int kQuarters = 4;

  struct Quarter {
    std::int64_t number = -kQuarters;  // since the clock's epoch
    int requests = 0;
  };

  [[nodiscard]] static std::int64_t QuarterOf(Clock::time_point when);

  std::array<Quarter, kQuarters> quarters_{};
};

}  // namespace platform
