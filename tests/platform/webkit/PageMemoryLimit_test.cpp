// The memory a page's process may take, where it is stopped, and how often it is checked.

#include "platform/webkit/PageMemoryLimit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/webkit/PageMemoryWatch.h"

namespace webkit_tests {
namespace {

using platform::kMiB;
using platform::PageMemoryCeiling;
using platform::PageMemoryStopAt;

constexpr std::uint64_t kGiB = 1024 * kMiB;

struct CeilingCase {
  std::uint64_t machine;
  std::uint64_t ceiling;
};

TEST(PageMemoryCeilingTest, IsTheSmallerOfOneAndAHalfGibAndAQuarterOfTheMachine) {
  const std::vector<CeilingCase> cases = {
      {64 * kGiB, 1536 * kMiB}, {24 * kGiB, 1536 * kMiB},
      {6 * kGiB, 1536 * kMiB},  {6 * kGiB - 4, 1536 * kMiB - 1},
      {4 * kGiB, 1 * kGiB},     {2 * kGiB, 512 * kMiB},
      {0, 1536 * kMiB},  // not known: the fixed ceiling
  };
  for (const auto& [machine, ceiling] : cases) {
    EXPECT_EQ(PageMemoryCeiling(machine), ceiling) << machine << " bytes";
  }
}

TEST(PageMemoryStopAtTest, LeavesHeadroomBelowTheCeilingAndStaysAboveWhatWebKitFrees) {
  for (const auto ceiling : {1536 * kMiB, 1 * kGiB, 512 * kMiB, 256 * kMiB}) {
    const auto stop_at = PageMemoryStopAt(ceiling);
    EXPECT_LT(stop_at, ceiling) << ceiling;
    // WebKit frees memory from half the limit on; the stop must come after that.
    EXPECT_GT(stop_at, ceiling / 2) << ceiling;
  }
  EXPECT_EQ(PageMemoryStopAt(1536 * kMiB), 1280 * kMiB);
}

TEST(PageMemorySettingsTest, StopAPageProcessAtTheStopPoint) {
  const auto ceiling = 1536 * kMiB;
  const auto settings = platform::PageMemorySettings(ceiling);

  const double limit = webkit_memory_pressure_settings_get_memory_limit(settings.get());
  EXPECT_EQ(limit, 1536);
  EXPECT_NEAR(webkit_memory_pressure_settings_get_kill_threshold(settings.get()) * limit, 1280, 1);
  EXPECT_GT(webkit_memory_pressure_settings_get_kill_threshold(settings.get()),
            webkit_memory_pressure_settings_get_strict_threshold(settings.get()));
}

struct CheckCase {
  std::uint64_t held;
  std::chrono::milliseconds next_check;
};

// A page that grows at 4 GiB/s cannot pass the stop point before the next check; ordinary
// pages are checked four times a second, and nothing more often than every 10 ms.
TEST(NextCheckInTest, ComesSoonerTheCloserTheLargestProcessIsToTheStop) {
  using namespace std::chrono_literals;
  const auto stop_at = 1280 * kMiB;
  const std::vector<CheckCase> cases = {
      {0, 250ms},
      {200 * kMiB, 250ms},
      {stop_at - 1024 * kMiB, 250ms},
      {stop_at - 512 * kMiB, 125ms},
      {stop_at - 256 * kMiB, 62ms},
      {stop_at - 20 * kMiB, 10ms},
      {stop_at, 10ms},
      {stop_at + kMiB, 10ms},
  };
  for (const auto& [held, next_check] : cases) {
    EXPECT_EQ(platform::NextCheckIn(held, stop_at), next_check) << held / kMiB << " MiB";
  }
}

}  // namespace
}  // namespace webkit_tests
