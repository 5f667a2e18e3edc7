// A window kept on its monitor's work area: moved in, and shrunk only where it is larger.
#include "platform/forms/ScreenFit.h"

#include <gtest/gtest.h>

#include <ostream>

namespace platform {
// It has to live in the namespace of TRect for GoogleTest to find it; a mismatch then reads as
// "192,114 872x554".
inline void PrintTo(const TRect& r, std::ostream* out) {
  *out << r.Left << "," << r.Top << " " << r.Width << "x" << r.Height;
}
}  // namespace platform

namespace forms_tests {
namespace {

using platform::FitWithin;
using platform::TRect;

// Rectangles are given as left, top, width and height, not as right and bottom edges.
struct FitCase {
  const char* what;
  TRect window;
  TRect work_area;
  TRect fitted;
};

class ScreenFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(ScreenFit, KeepsTheWindowWithinTheWorkArea) {
  EXPECT_EQ(FitWithin(GetParam().window, GetParam().work_area), GetParam().fitted);
}

// Each axis is fitted on its own. Past the far edge, the window moves back to area start plus area
// size minus window size: 1024 - 872 = 152 across and 600 - 554 = 46 down, or 1920 + 1280 - 872 =
// 2328 on the second monitor. A size above the area's is cut to it and starts at the area's edge.
// An all-zero area leaves the window alone instead of shrinking it to nothing. The names become
// test names, so keep them unique and limited to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenFit,
    ::testing::Values(
        FitCase{"designed_window_on_a_large_screen",
                {192, 114, 872, 554},
                {0, 0, 2048, 1152},
                {192, 114, 872, 554}},
        FitCase{"exactly_the_work_area", {0, 0, 800, 600}, {0, 0, 800, 600}, {0, 0, 800, 600}},
        FitCase{"reaching_past_the_right_and_bottom_moves_back",
                {192, 114, 872, 554},
                {0, 0, 1024, 600},
                {152, 46, 872, 554}},
        FitCase{"wider_than_the_screen_shrinks_across_only",
                {192, 114, 872, 554},
                {0, 0, 800, 768},
                {0, 114, 800, 554}},
        FitCase{"twice_the_size_on_full_hd_shrinks_both_ways",
                {192, 114, 1736, 1074},
                {0, 0, 1920, 1040},
                {184, 0, 1736, 1040}},
        FitCase{
            "larger_than_the_area_both_ways", {192, 114, 2600, 1600}, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
        FitCase{"a_panel_at_the_top_and_left_keeps_it_clear",
                {10, 10, 872, 554},
                {64, 32, 1856, 1048},
                {64, 32, 872, 554}},
        FitCase{"second_monitor_to_the_right",
                {2100, 114, 872, 554},
                {1920, 0, 1280, 1024},
                {2100, 114, 872, 554}},
        FitCase{"past_the_second_monitors_edge",
                {2600, 700, 872, 554},
                {1920, 0, 1280, 1024},
                {2328, 470, 872, 554}},
        FitCase{"no_work_area_known_leaves_it", {192, 114, 872, 554}, {0, 0, 0, 0}, {192, 114, 872, 554}}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace forms_tests
