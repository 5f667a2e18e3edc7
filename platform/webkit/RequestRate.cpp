/*
 * Counts requests in a ring of four slots, each marked with its quarter, so old counts expire
 * without a timer.
 */
#include "platform/webkit/RequestRate.h"

#include <numeric>

namespace platform {

void RequestRate::Count(Clock::time_point now) {
  const auto number = QuarterOf(now);
  auto& quarter = quarters_.at(static_cast<std::size_t>(number % kQuarters));
  // Quarter 9 reuses slot 1 from quarter 5, whose count is dropped.
  if (quarter.number != number) {
    quarter = Quarter{number, 0};
  }
  ++quarter.requests;
}

int RequestRate::InTheLastSecond(Clock::time_point now) const {
  const auto latest = QuarterOf(now);
  return std::accumulate(quarters_.begin(), quarters_.end(), 0, [latest](int sum, const Quarter& quarter) {
    // At quarter 9, quarters 6 to 9 count. An unused slot's -4 is too old even at quarter 0.
    const bool recent = quarter.number <= latest && latest - quarter.number < kQuarters;
    return recent ? sum + quarter.requests : sum;
  });
}

std::int64_t RequestRate::QuarterOf(Clock::time_point when) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()) / kQuarter;
}

}  // namespace platform
