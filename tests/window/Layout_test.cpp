// The main window's layout at its designed size, after a resize and after scaling, and the
// strip's controls on a window narrower than the strip was designed for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowFixture.h"
#include "platform/forms/Controls.h"

namespace window_tests {
namespace {

using platform::TRect;

// A control's name with its bounds. Comparing whole vectors of these also checks the number and
// the order of the controls.
struct Placed {
  std::string name;
  TRect bounds;
  friend bool operator==(const Placed&, const Placed&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Placed& p) {
    return out << p.name << " " << p.bounds.Left << "," << p.bounds.Top << " " << p.bounds.Width << "x"
               << p.bounds.Height;
  }
};

class LayoutTest : public WindowTest {
 protected:
  // Every control but the label, whose width the toolkit fits to its text.
  [[nodiscard]] std::vector<Placed> Layout() const {
    std::vector<Placed> placed;
    // The label's width is set to 0 here and in the expected lists, so the results do not depend
    // on the fonts installed; its left, top and height are still compared.
    for (const platform::TControl* control : Form().Controls()) {
      TRect bounds = control->Bounds();
      if (control == &Form().Label1) {
        bounds.Width = 0;
      }
      placed.push_back({control->Name(), bounds});
    }
    return placed;
  }
};

// Listed in the order of the form's Controls(), which the comparisons need. The bounds fill the
// client area: 33 + 468 + 19 = 520 high and 672 + 192 = 864 wide.
const std::vector<Placed> Designed{
    {"WebBrowser_V11", {0, 33, 672, 468}}, {"Panel1", {0, 0, 864, 33}},    {"Edit1", {8, 8, 361, 21}},
    {"Label1", {376, 8, 0, 13}},           {"Memo1", {672, 33, 192, 468}}, {"StatusBar1", {0, 501, 864, 19}},
    {"Gauge1", {760, 8, 100, 12}},         {"Button1", {616, 8, 107, 17}}};

TEST_F(LayoutTest, TheDesignedClientAreaHoldsEveryControlAtItsPlace) {
  EXPECT_EQ(Form().ClientWidth(), 864);
  EXPECT_EQ(Form().ClientHeight(), 520);
  EXPECT_EQ(Layout(), Designed);
}

TEST_F(LayoutTest, AtTwiceTheWidthTheBrowserTakesTheExtraAndTheStripStays) {
  Form().SetClientSize(1728, 520);
  // The memo keeps its 192 pixels at the right edge, so the browser gets 1728 - 192 = 1536. The
  // panel and the status bar span the full width.
  EXPECT_EQ(Layout(), (std::vector<Placed>{{"WebBrowser_V11", {0, 33, 1536, 468}},
                                           {"Panel1", {0, 0, 1728, 33}},
                                           {"Edit1", {8, 8, 361, 21}},
                                           {"Label1", {376, 8, 0, 13}},
                                           {"Memo1", {1536, 33, 192, 468}},
                                           {"StatusBar1", {0, 501, 1728, 19}},
                                           {"Gauge1", {760, 8, 100, 12}},
                                           {"Button1", {616, 8, 107, 17}}}));
}

TEST_F(LayoutTest, ATallerWindowGivesTheHeightToTheBrowserAndTheMemo) {
  Form().SetClientSize(864, 700);
  const auto layout = Layout();
  // The indexes follow the order of Designed. The panel and the status bar keep their heights,
  // which leaves 700 - 33 - 19 = 648, and the bar starts at 33 + 648 = 681.
  EXPECT_EQ(layout[0], (Placed{"WebBrowser_V11", {0, 33, 672, 648}}));
  EXPECT_EQ(layout[4], (Placed{"Memo1", {672, 33, 192, 648}}));
  EXPECT_EQ(layout[5], (Placed{"StatusBar1", {0, 681, 864, 19}}));
}

TEST_F(LayoutTest, ResizingBackRestoresTheDesignedLayout) {
  // Both dimensions change and come back, so an error that a resize leaves behind in any control
  // would show.
  Form().SetClientSize(1728, 900);
  Form().SetClientSize(864, 520);
  EXPECT_EQ(Layout(), Designed);
}

// 144 dpi: every place, size and the font grow by half.
TEST_F(LayoutTest, ScalingForTheDesktopsTextSizeScalesEverything) {
  Form().ScaleBy(144, 96);
  EXPECT_EQ(Form().ClientWidth(), 1296);
  EXPECT_EQ(Form().ClientHeight(), 780);
  EXPECT_EQ(Form().FontHeight, -16);
  // Halves are dropped: 33 becomes 49 (from 49.5), 19 becomes 28 and 361 becomes 541. The browser
  // and the memo take what remains, 780 - 49 - 28 = 703, not the 702 that scaling 468 alone would
  // give.
  EXPECT_EQ(Layout(), (std::vector<Placed>{{"WebBrowser_V11", {0, 49, 1008, 703}},
                                           {"Panel1", {0, 0, 1296, 49}},
                                           {"Edit1", {12, 12, 541, 31}},
                                           {"Label1", {564, 12, 0, 19}},
                                           {"Memo1", {1008, 49, 288, 703}},
                                           {"StatusBar1", {0, 752, 1296, 28}},
                                           {"Gauge1", {1140, 12, 150, 18}},
                                           {"Button1", {924, 12, 160, 25}}}));
}

// The strip's controls, left to right, as the toolkit shows them.
struct Strip {
  TRect edit;
  int label_left;
  TRect button;
  TRect gauge;
  friend bool operator==(const Strip&, const Strip&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Strip& s) {
    auto rect = [&](const TRect& r) -> std::ostream& {
      return out << r.Left << "," << r.Top << " " << r.Width << "x" << r.Height;
    };
    out << "edit ";
    rect(s.edit) << ", label at " << s.label_left << ", button ";
    rect(s.button) << ", gauge ";
    return rect(s.gauge);
  }
};

struct NarrowCase {
  const char* name;
  int dpi;
  int width;
  Strip strip;
};
void PrintTo(const NarrowCase& c, std::ostream* out) { *out << c.name; }

class NarrowStripTest : public WindowTest, public ::testing::WithParamInterface<NarrowCase> {
 protected:
  [[nodiscard]] Strip StripAt(int width) {
    Form().SetClientSize(width, Form().ClientHeight());
    return {Form().Edit1.Bounds(), Form().Label1.Left(), Form().Button1.Bounds(), Form().Gauge1.Bounds()};
  }
};

// Narrower than designed, the gap before the gauge goes first, then the countdown's slack,
// then the address's width, down to a few characters; the button and the gauge stay whole
// at the right.
TEST_P(NarrowStripTest, GivesRoomInItsOrderAndKeepsTheButtonAndTheGaugeWhole) {
  Form().ScaleBy(GetParam().dpi, 96);
  EXPECT_EQ(StripAt(GetParam().width), GetParam().strip);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, NarrowStripTest,
    ::testing::Values(
        NarrowCase{"designed", 96, 864, {{8, 8, 361, 21}, 376, {616, 8, 107, 17}, {760, 8, 100, 12}}},
        // An 800 x 600 screen: 792 beside the frame.
        NarrowCase{"screen_800", 96, 792, {{8, 8, 361, 21}, 376, {574, 8, 107, 17}, {688, 8, 100, 12}}},
        NarrowCase{
            "countdown_at_its_least", 96, 774, {{8, 8, 361, 21}, 376, {556, 8, 107, 17}, {670, 8, 100, 12}}},
        // 1280 x 800 at GDK_SCALE=2: 640 in the program's pixels.
        NarrowCase{"screen_640", 96, 632, {{8, 8, 219, 21}, 234, {414, 8, 107, 17}, {528, 8, 100, 12}}},
        NarrowCase{"narrow_address", 96, 480, {{8, 8, 67, 21}, 82, {262, 8, 107, 17}, {376, 8, 100, 12}}},
        NarrowCase{"the_least_strip", 96, 461, {{8, 8, 48, 21}, 63, {243, 8, 107, 17}, {357, 8, 100, 12}}},
        // Narrower than the least strip: it stays at that and the window cuts it.
        NarrowCase{"narrower_than_all", 96, 400, {{8, 8, 48, 21}, 63, {243, 8, 107, 17}, {357, 8, 100, 12}}},
        NarrowCase{
            "designed_144_dpi", 144, 1296, {{12, 12, 541, 31}, 564, {924, 12, 160, 25}, {1140, 12, 150, 18}}},
        NarrowCase{"screen_800_at_144_dpi",
                   144,
                   792,
                   {{12, 12, 172, 31}, 195, {465, 12, 160, 25}, {636, 12, 150, 18}}}),
    [](const auto& info) { return std::string(info.param.name); });

class StripAtEveryWidthTest : public NarrowStripTest {};

// From near the least strip to past the designed one: every control lies wholly in the panel, in
// its order, the button and the gauge at their sizes, and none moves left as the window
// grows.
TEST_P(StripAtEveryWidthTest, StaysWholeInOrderAndOnlyMovesRightAsItWidens) {
  const int dpi = GetParam().dpi;
  Form().ScaleBy(dpi, 96);
  const auto scaled = [&](int designed) { return designed * dpi / 96; };
  Strip before = StripAt(scaled(470));
  for (int width = scaled(470); width <= scaled(900); ++width) {
    const Strip strip = StripAt(width);
    SCOPED_TRACE(::testing::Message() << "width " << width << ": " << strip);
    EXPECT_LE(strip.gauge.Left + strip.gauge.Width, width);
    EXPECT_LT(strip.edit.Left + strip.edit.Width, strip.label_left);
    EXPECT_LE(strip.label_left + scaled(180), strip.button.Left);
    EXPECT_LT(strip.button.Left + strip.button.Width, strip.gauge.Left);
    EXPECT_EQ(strip.button.Width, scaled(107));
    EXPECT_EQ(strip.gauge.Width, scaled(100));
    EXPECT_GE(strip.edit.Width, scaled(48));
    for (const auto& [now, then] : {std::pair{strip.label_left, before.label_left},
                                    {strip.button.Left, before.button.Left},
                                    {strip.gauge.Left, before.gauge.Left}}) {
      EXPECT_GE(now, then);
    }
    before = strip;
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, StripAtEveryWidthTest,
                         ::testing::Values(NarrowCase{"at_96_dpi", 96, 0, {}},
                                           NarrowCase{"at_144_dpi", 144, 0, {}},
                                           NarrowCase{"at_120_dpi", 120, 0, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace window_tests
