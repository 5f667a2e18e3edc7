// Which page process is a view's: the one that is new to it when its process has started.

#include "platform/webkit/ViewProcesses.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace webkit_tests {
namespace {

struct Found {
  const char* name;
  std::vector<pid_t> found;
  std::optional<pid_t> others;
  std::optional<pid_t> before;
  std::optional<pid_t> new_one;
};

void PrintTo(const Found& found, std::ostream* out) { *out << found.name; }

class NewProcessAmongTest : public testing::TestWithParam<Found> {};

TEST_P(NewProcessAmongTest, IsTheOneProcessNeitherTheOtherViewsNorTheViewsBefore) {
  const auto& tested = GetParam();
  EXPECT_EQ(platform::NewProcessAmong(tested.found, tested.others, tested.before), tested.new_one);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NewProcessAmongTest,
    testing::Values(Found{"the_first_view_alone", {40}, std::nullopt, std::nullopt, 40},
                    Found{"beside_the_other_views", {40, 50}, 40, std::nullopt, 50},
                    Found{"the_old_one_not_gone_yet", {40, 50, 60}, 40, 50, 60},
                    Found{"the_other_views_not_known", {40, 50}, std::nullopt, std::nullopt, std::nullopt},
                    Found{"two_new_ones", {40, 50, 60}, 40, std::nullopt, std::nullopt},
                    Found{"none_new", {40, 50}, 40, 50, std::nullopt},
                    Found{"none_at_all", {}, 40, 50, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace webkit_tests
