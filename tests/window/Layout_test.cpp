// The main window's layout at its designed size, after a resize and after scaling.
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

}  // namespace
}  // namespace window_tests
