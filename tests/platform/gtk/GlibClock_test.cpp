// The GLib clock: alarms on the main loop, never early, removed with their holder; and the
// timer ticking on it at absolute deadlines.
#include "platform/gtk/GlibClock.h"

#include <glib.h>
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

// How late an alarm may run, measured by the main loop itself: a GLib timeout of lower
// priority due this much after the alarm runs after it whenever the alarm was ready in
// time, however late a busy machine wakes the loop. Early is never allowed.
constexpr auto kLatenessAllowed = 20ms;

class GlibClockTest : public ::testing::TestWithParam<int> {
 protected:
  platform::GlibClock clock;
};

TEST_P(GlibClockTest, AnAlarmRunsAtItsDeadlineNeverBefore) {
  const auto after = std::chrono::milliseconds(GetParam());
  const Instant deadline = clock.Now() + after;
  Instant ranAt{};
  std::vector<int> order;
  const auto alarm = clock.ScheduleAt(deadline, [&] {
    ranAt = clock.Now();
    order.push_back(1);
  });
  g_timeout_add_full(
      G_PRIORITY_LOW, static_cast<guint>((after + kLatenessAllowed).count()),
      [](gpointer data) {
        static_cast<std::vector<int>*>(data)->push_back(2);
        return G_SOURCE_REMOVE;
      },
      &order, nullptr);

  const bool both_ran = RunLoopUntil([&] { return order.size() == 2; }, 2s);
  g_source_remove_by_user_data(&order);  // when the timeout has not run
  ASSERT_TRUE(both_ran);
  EXPECT_GE(ranAt, deadline);
  EXPECT_EQ(order, std::vector<int>({1, 2}))
      << "the alarm ran after a timeout due " << kLatenessAllowed.count() << " ms after it";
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

// The timer ticks on the real loop at its deadlines, never before. How late an alarm runs
// is the test above's; that late ticks do not shift the later ones is the timer's own test,
// on a clock it drives, since on the real loop a busy machine would make that untestable.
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
  }
  EXPECT_TRUE(dialogs.Shown().empty());
}

}  // namespace
}  // namespace platform_gtk_tests
