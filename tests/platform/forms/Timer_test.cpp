#include "platform/forms/Timer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/forms/Application.h"
#include "support/ManualClock.h"
#include "support/RecordingDialogs.h"

namespace {

using testing_support::ManualClock;
using Ms = ManualClock::Ms;

class TimerTest : public ::testing::Test {
 protected:
  // A running timer with `interval`, armed at the current moment, recording its ticks.
  void Start(std::uint32_t interval) {
    // An interval without a handler arms nothing, so the countdown begins at the second call; a
    // disabled timer stays disabled through both.
    timer.SetInterval(interval);
    timer.SetOnTimer([this] { ticks.push_back(clock.ElapsedMs()); });
  }

  ManualClock clock;
  testing_support::RecordingDialogs dialogs;
  platform::TApplication application{clock, dialogs, "Project1"};
  platform::TTimer timer{application};
  std::vector<std::int64_t> ticks;  // elapsed ms at each tick
};

using Ticks = std::vector<std::int64_t>;

TEST_F(TimerTest, TicksEveryIntervalToTheMillisecond) {
  Start(100);
  clock.Advance(99);
  EXPECT_TRUE(ticks.empty());
  clock.Advance(1);
  EXPECT_EQ(ticks, Ticks({100}));
  clock.Advance(250);
  EXPECT_EQ(ticks, Ticks({100, 200, 300}));
}

TEST_F(TimerTest, DifferentIntervalRestartsFromTheAssignment) {
  Start(100);
  clock.Advance(70);
  // At 70 the new interval replaces the deadline of 100 with 70 + 50 = 120; the steps then stop at
  // 119 and at 170.
  timer.SetInterval(50);
  clock.Advance(49);
  EXPECT_TRUE(ticks.empty());
  clock.Advance(51);
  EXPECT_EQ(ticks, Ticks({120, 170}));
}

TEST_F(TimerTest, SameIntervalKeepsTheRunningCountdown) {
  Start(100);
  clock.Advance(70);
  // Assigning the value already held must not restart the countdown: the tick stays at 100 instead
  // of moving to 170.
  timer.SetInterval(100);
  clock.Advance(30);
  EXPECT_EQ(ticks, Ticks({100}));
  EXPECT_EQ(timer.NextTick(), clock.Now() + Ms{100});
}

TEST_F(TimerTest, DisablingStopsAndEnablingStartsAFullIntervalFromThatMoment) {
  Start(100);
  clock.Advance(150);
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.Armed());
  // The alarm is taken off the clock, not merely ignored when it comes due.
  EXPECT_EQ(clock.PendingAlarms(), 0U);
  clock.Advance(1000);
  EXPECT_EQ(ticks, Ticks({100}));

  timer.SetEnabled(true);  // at 1150
  clock.Advance(250);
  EXPECT_EQ(ticks, Ticks({100, 1250, 1350}));
}

TEST_F(TimerTest, EnablingAnEnabledTimerLeavesTheCountdownAlone) {
  Start(100);
  clock.Advance(60);
  // A restart here would move the deadline from 100 to 160 and leave the list empty.
  timer.SetEnabled(true);
  clock.Advance(40);
  EXPECT_EQ(ticks, Ticks({100}));
}

TEST_F(TimerTest, NoTicksWithoutHandlerOrWhileDisabledOrAtIntervalZero) {
  timer.SetInterval(10);
  clock.Advance(100);
  EXPECT_FALSE(timer.Armed());

  // The handler is now set, so the zero interval alone keeps the timer stopped.
  Start(0);
  clock.Advance(100);
  EXPECT_FALSE(timer.Armed());
  EXPECT_TRUE(ticks.empty());

  timer.SetInterval(10);  // at 200
  clock.Advance(10);
  EXPECT_EQ(ticks, Ticks({210}));
  timer.SetInterval(0);
  clock.Advance(100);
  EXPECT_EQ(ticks, Ticks({210}));
}

TEST_F(TimerTest, DisabledTimerGivenAnIntervalStaysStopped) {
  timer.SetEnabled(false);
  Start(10);
  clock.Advance(100);
  EXPECT_TRUE(ticks.empty());
  EXPECT_EQ(clock.PendingAlarms(), 0U);
}

// The visit step's pattern: each tick sets the wait before the next one.
TEST_F(TimerTest, HandlerSettingItsOwnIntervalTimesTheNextTickFromItself) {
  // A tick at 10 sets 7000, giving 7010, then 14010, 26010 and 26015. The fifth tick finds no wait
  // left, so 5 stays in force and gives 26020.
  const std::vector<std::uint32_t> waits{7000, 7000, 12000, 5};
  timer.SetInterval(10);
  timer.SetOnTimer([&] {
    ticks.push_back(clock.ElapsedMs());
    if (ticks.size() <= waits.size()) {
      timer.SetInterval(waits[ticks.size() - 1]);
    }
  });
  clock.Advance(26020);
  EXPECT_EQ(ticks, Ticks({10, 7010, 14010, 26010, 26015, 26020}));
}

TEST_F(TimerTest, NoDriftOverAThousandTicksDeliveredLate) {
  // Were the next deadline counted from the late run, the second tick would come at 13 + 10 + 3 =
  // 26 instead of 23.
  clock.SetLateness(Ms{3});  // a busy loop runs every alarm 3 ms late
  Start(10);
  for (int i = 0; i < 1000; ++i) {
    clock.Advance(7);
    clock.Advance(3);
  }
  // The last deadline is 10000, and its alarm runs 3 ms later.
  clock.Advance(3);
  ASSERT_EQ(ticks.size(), 1000U);
  for (std::size_t k = 0; k < ticks.size(); ++k) {
    ASSERT_EQ(ticks[k], static_cast<std::int64_t>(k + 1) * 10 + 3) << "tick " << k + 1;
  }
}

TEST_F(TimerTest, MissedDeadlinesOfABlockedLoopAreSkippedNotBurst) {
  Start(10);
  clock.Advance(10);
  // Deadlines 20 to 50 pass unseen and yield a single tick at 55; the next is 60, back on the
  // grid, not 65.
  clock.Block(Ms{45});  // the loop is busy from 10 to 55
  clock.Advance(0);
  EXPECT_EQ(ticks, Ticks({10, 55}));
  clock.Advance(25);
  EXPECT_EQ(ticks, Ticks({10, 55, 60, 70, 80}));
}

// A tick the loop delivers a little late keeps to the grid; one later than the loop's own
// lateness (the program was stopped, the loop held) starts a whole interval from when it
// ran, so the page it shows is not cut short by the grid point that happens to come next.
TEST_F(TimerTest, ATickLaterThanTheLoopsOwnLatenessStartsAWholeIntervalFromWhenItRan) {
  const std::int64_t tolerance = platform::TTimer::kOnTimeLateness.count();
  struct Case {
    std::int64_t late_by;  // ms after its deadline the second tick runs
    std::int64_t next_at;  // ms after the start the third tick comes
  };
  const std::vector<Case> cases{
      {0, 15000},
      {tolerance, 15000},                      // on the grid: the lateness does not add up
      {tolerance + 1, 15000 + tolerance + 1},  // a whole interval from the late tick
      {300, 15300},
      {4700, 19700},   // stopped almost an interval: the next grid point is 0.3 s away
      {59700, 74700},  // stopped a minute, as in a suspended program
  };
  for (const auto& [late_by, next_at] : cases) {
    ManualClock clock;
    platform::TApplication app{clock, dialogs, "Project1"};
    platform::TTimer five_seconds{app};
    Ticks at;
    five_seconds.SetInterval(5000);
    five_seconds.SetOnTimer([&] { at.push_back(clock.ElapsedMs()); });
    clock.Advance(5000);
    clock.Block(Ms{5000 + late_by});  // the loop runs nothing from 5000 on
    clock.Advance(0);
    clock.AdvanceTo(Ms{next_at - 1});
    EXPECT_EQ(at, Ticks({5000, 10000 + late_by})) << "late by " << late_by;
    clock.Advance(1);
    EXPECT_EQ(at, Ticks({5000, 10000 + late_by, next_at})) << "late by " << late_by;
  }
}

// A modal box inside the handler runs a nested loop; the timer's deadlines pass there.
TEST_F(TimerTest, TickDoesNotReenterWhileItsHandlerRuns) {
  int depth = 0;
  int deepest = 0;
  timer.SetInterval(10);
  timer.SetOnTimer([&] {
    ++depth;
    deepest = std::max(deepest, depth);
    ticks.push_back(clock.ElapsedMs());
    if (ticks.size() == 1) {
      // Deadlines 20, 30 and 40 pass inside the handler without a tick, and ticking resumes at 50.
      clock.Advance(35);  // the box stays open from 10 to 45
    }
    --depth;
  });
  clock.Advance(70);
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(ticks, Ticks({10, 50, 60, 70}));
}

TEST_F(TimerTest, HandlerDisablingTheTimerBeforeANestedLoopGetsNoTickThere) {
  timer.SetInterval(10);
  timer.SetOnTimer([&] {
    ticks.push_back(clock.ElapsedMs());
    // The stop must also outlast the handler's return, as the outer advance still runs on to 2000.
    timer.SetEnabled(false);
    clock.Advance(1000);
  });
  clock.Advance(2000);
  EXPECT_EQ(ticks, Ticks({10}));
}

TEST_F(TimerTest, AnErrorFromTheHandlerDoesNotStopLaterTicks) {
  timer.SetInterval(10);
  timer.SetOnTimer([&] {
    ticks.push_back(clock.ElapsedMs());
    if (ticks.size() == 1) {
      throw std::runtime_error("handler failed");
    }
  });
  // The exception leaves through the clock's Advance, yet the deadline at 20 must still stand.
  EXPECT_THROW(clock.Advance(10), std::runtime_error);
  clock.Advance(20);
  EXPECT_EQ(ticks, Ticks({10, 20, 30}));
}

TEST_F(TimerTest, DestroyingTheTimerCancelsItsAlarm) {
  auto doomed = std::make_unique<platform::TTimer>(application);
  bool ticked = false;
  doomed->SetInterval(10);
  doomed->SetOnTimer([&] { ticked = true; });
  // The fixture's own timer has neither interval nor handler, so the one alarm belongs to this
  // timer.
  EXPECT_EQ(clock.PendingAlarms(), 1U);
  doomed.reset();
  EXPECT_EQ(clock.PendingAlarms(), 0U);
  clock.Advance(100);
  EXPECT_FALSE(ticked);
}

}  // namespace
