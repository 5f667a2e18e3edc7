// The page-load gauge as the browser's progress events drive it through the main window.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "WindowFixture.h"

namespace window_tests {
namespace {

using testing_support::Box;
using testing_support::BoxKind;

// A copy of the four gauge properties the tests look at. The defaulted comparison covers them
// together, so one EXPECT_EQ checks the whole gauge, and the printer shows both states when it
// fails.
struct GaugeState {
  bool visible;
  std::int32_t max;
  std::int32_t progress;
  std::string text;
  friend bool operator==(const GaugeState&, const GaugeState&) = default;
  friend std::ostream& operator<<(std::ostream& out, const GaugeState& s) {
    return out << "{visible " << s.visible << ", max " << s.max << ", progress " << s.progress << ", \""
               << s.text << "\"}";
  }
};

// One event and the state it must leave. The events of a case reach the same gauge in order, so a
// state may also rest on what an earlier event left behind.
struct ProgressEvent {
  std::int32_t progress;
  std::int32_t progressMax;
  GaugeState after;
};

struct ProgressCase {
  const char* name;
  std::vector<ProgressEvent> events;
};

class GaugeTest : public WindowTest {
 protected:
  // Returns values, not references into the control, so a state taken before an event can still be
  // compared after it.
  [[nodiscard]] GaugeState Gauge() const {
    const auto& gauge = Form().Gauge1;
    return {gauge.Visible(), gauge.MaxValue(), gauge.Progress(), gauge.Text()};
  }
};

class ProgressEvents : public GaugeTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressEvents, EachEventLeavesTheGaugeAsExpected) {
  for (const auto& event : GetParam().events) {
    Browser().RaiseProgress(event.progress, event.progressMax);
    EXPECT_EQ(Gauge(), event.after) << "after (" << event.progress << ", " << event.progressMax << ")";
  }
  // An empty range (maximum 0) is among the cases, so this also holds that 0 is accepted without
  // an error box.
  EXPECT_TRUE(dialogs.Shown().empty());
}

// Progress 0 and -1 both hide the gauge, and -1 also puts progress back to 0 while the maximum
// stays 100. With a maximum of 0, progress 30 is limited to 0 and shows 0%. 2 of 3 is 66.7 percent
// and shows 66%; the largest range comes to just under 100 and shows 99%, though progress times
// 100 would not fit in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressEvents,
    ::testing::Values(ProgressCase{"a_page_loads",
                                   {{0, 100, {false, 100, 0, "0%"}},
                                    {50, 100, {true, 100, 50, "50%"}},
                                    {100, 100, {true, 100, 100, "100%"}},
                                    {-1, 100, {false, 100, 0, "0%"}}}},
                      ProgressCase{"an_empty_range_shows_0_percent", {{30, 0, {true, 0, 0, "0%"}}}},
                      ProgressCase{"the_percentage_is_truncated",
                                   {{1, 3, {true, 3, 1, "33%"}}, {2, 3, {true, 3, 2, "66%"}}}},
                      ProgressCase{"progress_above_the_maximum_is_limited",
                                   {{150, 100, {true, 100, 100, "100%"}}}},
                      ProgressCase{"a_wider_range_after_an_empty_one",
                                   {{30, 0, {true, 0, 0, "0%"}}, {30, 200, {true, 200, 30, "15%"}}}},
                      // The largest range the event can carry: no overflow in the percentage.
                      ProgressCase{"the_largest_range",
                                   {{std::numeric_limits<std::int32_t>::max() - 1,
                                     std::numeric_limits<std::int32_t>::max(),
                                     {true, std::numeric_limits<std::int32_t>::max(),
                                      std::numeric_limits<std::int32_t>::max() - 1, "99%"}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// An untouched gauge differs from one that got the event (0, 100): the numbers are the same, but
// only the event hides it.
TEST_F(GaugeTest, BeforeTheFirstEventTheGaugeIsVisibleAt0Percent) {
  EXPECT_EQ(Gauge(), (GaugeState{true, 100, 0, "0%"}));
}

struct RefusedMaximumCase {
  const char* name;
  std::int32_t before;  // progress of the event that sets the gauge up first
  std::int32_t refusedMax;
};

class RefusedMaximum : public GaugeTest, public ::testing::WithParamInterface<RefusedMaximumCase> {};

TEST_P(RefusedMaximum, ShowsTheErrorBoxAndChangesNothing) {
  Browser().RaiseProgress(GetParam().before, 100);
  const GaugeState before = Gauge();

  // 70 differs from the progress set up before, so an event applied only in part, with the
  // progress taken and the maximum refused, would show in the comparison below.
  Browser().RaiseProgress(70, GetParam().refusedMax);

  EXPECT_EQ(dialogs.Shown(),
            std::vector<Box>({{BoxKind::Error, "Project1", "Value must be between 1 and 2147483647."}}));
  EXPECT_EQ(Gauge(), before);
  EXPECT_FALSE(Form().Closed());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedMaximum,
    ::testing::Values(RefusedMaximumCase{"while_shown", 50, -1}, RefusedMaximumCase{"while_hidden", -1, -5},
                      RefusedMaximumCase{"the_lowest_maximum", 50, std::numeric_limits<std::int32_t>::min()}),
    [](const auto& info) { return std::string(info.param.name); });

// A refusal costs just its own event: 40 of 100 then shows as 40%, and the count of one box proves
// the second event raised none.
TEST_F(GaugeTest, TheNextEventAfterARefusedMaximumIsShownAgain) {
  Browser().RaiseProgress(70, -1);
  Browser().RaiseProgress(40, 100);
  EXPECT_EQ(Gauge(), (GaugeState{true, 100, 40, "40%"}));
  EXPECT_EQ(dialogs.Shown().size(), 1U);
}

}  // namespace
}  // namespace window_tests
