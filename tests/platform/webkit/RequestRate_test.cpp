// The requests a page started in the last second, on a clock the test drives.

#include "platform/webkit/RequestRate.h"

#include <gtest/gtest.h>

#include <chrono>

namespace webkit_tests {
namespace {

using namespace std::chrono_literals;
using Clock = platform::RequestRate::Clock;

// Far from the clock's epoch, as a machine's steady clock is, and at the start of a quarter
// of a second, which makes the counts below easy to follow.
const Clock::time_point kStart = Clock::time_point{} + 100h;

TEST(RequestRateTest, CountsTheLastSecondOnly) {
  platform::RequestRate rate;
  EXPECT_EQ(rate.InTheLastSecond(kStart), 0);
  for (int request = 0; request < 1000; ++request) {
    rate.Count(kStart + std::chrono::milliseconds(request % 500));  // 1000 in half a second
  }
  rate.Count(kStart + 700ms);

  struct Case {
    std::chrono::milliseconds at;
    int counted;
  };
  for (const auto& [at, counted] :
       {Case{800ms, 1001}, Case{1100ms, 501}, Case{1400ms, 1}, Case{1800ms, 0}, Case{1h, 0}}) {
    EXPECT_EQ(rate.InTheLastSecond(kStart + at), counted) << at.count() << " ms on";
  }
}

TEST(RequestRateTest, AQuarterComingRoundAgainStartsFromNothing) {
  platform::RequestRate rate;
  rate.Count(kStart);
  rate.Count(kStart);
  rate.Count(kStart + 1s);  // the same place in the round of quarters, a second later
  EXPECT_EQ(rate.InTheLastSecond(kStart + 1s), 1);
}

}  // namespace
}  // namespace webkit_tests
