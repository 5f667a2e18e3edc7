// The GLib clock: alarms on the main loop, never early, removed with their holder; and the
// timer ticking on it at absolute deadlines.
#include "platform/gtk/GlibClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "gtk_support/GtkTestSupport.h"
#include "platform/forms/Application.h"
#include "platform/forms/Timer.h"
#include "support/RecordingDialogs.h"

namespace platform_gtk_tests {
namespace {

using namespace gtk_test_support;

using namespace std::chrono_literals;
using Instant = platform::Clock::Instant;

// How late a loaded machine may deliver an alarm; early is never allowed.
constexpr auto kLatenessAllowed = 20ms;

class GlibClockTest : public ::testing::TestWithParam<int> {
 protected:
  platform::GlibClock clock;
};

TEST_P(GlibClockTest, AnAlarmRunsAtItsDeadlineNeverBefore) {
  const Instant deadline = clock.Now() + std::chrono::milliseconds(GetParam());
  Instant ranAt{};
  const auto alarm = clock.ScheduleAt(deadline, [&] { ranAt = clock.Now(); });

  ASSERT_TRUE(RunLoopUntil([&] { return ranAt != Instant{}; }, 2s));
  EXPECT_GE(ranAt, deadline);
  EXPECT_LT(ranAt - deadline, kLatenessAllowed);
}

INSTANTIATE_TEST_SUITE_P(Milliseconds, GlibClockTest, ::testing::Values(1, 7, 25));

TEST(GlibClock, ADeadlineAlreadyPassedRunsAtOnce) {
  platform::GlibClock clock;
  int runs = 0;
  const auto alarm = clock.ScheduleAt(clock.Now() - 1s, [&] { ++runs; });
  ASSERT_TRUE(RunLoopUntil([&] { return runs > 0; }, 1s));
  RunLoopFor(20ms);
  EXPECT_EQ(runs, 1);
}

TEST(GlibClock, DestroyingAnAlarmCancelsIt) {
  platform::GlibClock clock;
  int runs = 0;
  auto alarm = clock.ScheduleAt(clock.Now() + 5ms, [&] { ++runs; });
  alarm.reset();
  RunLoopFor(30ms);
  EXPECT_EQ(runs, 0);
}

TEST(GlibClock, AnAlarmMayDestroyItselfFromItsCallback) {
  platform::GlibClock clock;
  int runs = 0;
  std::unique_ptr<platform::Clock::Alarm> alarm;
  alarm = clock.ScheduleAt(clock.Now() + 2ms, [&] {
    ++runs;
    alarm.reset();
  });
  ASSERT_TRUE(RunLoopUntil([&] { return runs > 0; }, 1s));
  RunLoopFor(20ms);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(alarm, nullptr);
}

TEST(GlibClock, AlarmsRunInDeadlineOrder) {
  platform::GlibClock clock;
  std::vector<int> order;
  const Instant now = clock.Now();
  const auto late = clock.ScheduleAt(now + 12ms, [&] { order.push_back(2); });
  const auto early = clock.ScheduleAt(now + 4ms, [&] { order.push_back(1); });
  ASSERT_TRUE(RunLoopUntil([&] { return order.size() == 2; }, 1s));
  EXPECT_EQ(order, std::vector<int>({1, 2}));
}

// The timer's ticks keep to whole intervals from its start, on the real loop.
TEST(GlibClock, ATimerTicksAtWholeIntervalsFromItsStart) {
  platform::GlibClock clock;
  testing_support::RecordingDialogs dialogs;
  platform::TApplication application(clock, dialogs, "Project1");
  platform::TTimer timer(application);
  std::vector<Instant> ticks;
  timer.SetInterval(15);
  const Instant start = clock.Now();
  timer.SetOnTimer([&] { ticks.push_back(clock.Now()); });

  ASSERT_TRUE(RunLoopUntil([&] { return ticks.size() == 5; }, 2s));
  timer.SetEnabled(false);
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    const Instant due = start + std::chrono::milliseconds(15 * (i + 1));
    EXPECT_GE(ticks[i], due) << "tick " << i;
    EXPECT_LT(ticks[i] - due, kLatenessAllowed) << "tick " << i;
  }
  EXPECT_TRUE(dialogs.Shown().empty());
}

}  // namespace
}  // namespace platform_gtk_tests
