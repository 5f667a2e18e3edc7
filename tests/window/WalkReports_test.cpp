// What the window tells its keeper at each step, and a walk resumed from such a report: at
// the reported link, with the window where it was and at the pace it had.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowFixture.h"
#include "platform/forms/WalkReporter.h"

namespace window_tests {
namespace {

using platform::WalkReport;

const std::string FiveLinks =
    "[info]\nrazem=4\nostatni=1\n[linki]\n0=http://127.0.0.1/a\n1=http://127.0.0.1/b\n2=http://127.0.0.1/c\n"
    "3=http://127.0.0.1/d\n4=http://127.0.0.1/e\n";

// The designed window: 192,114, a client area of 864 x 520.
constexpr platform::TRect kDesigned{192, 114, 864, 520};

class RecordingReporter : public platform::WalkReporter {
 public:
  void Report(const WalkReport& report) override { reports.push_back(report); }
  std::vector<WalkReport> reports;
};

class WalkReportsTest : public testing_support::HeadlessFormTest {
 protected:
  RecordingReporter reporter;
};

TEST_F(WalkReportsTest, EachStepAndTheSpeedUpTellTheNextLinkThePaceAndTheWindow) {
  WriteList(FiveLinks);
  auto& form = Open();
  form.ReportWalkTo(reporter);
  EXPECT_TRUE(reporter.reports.empty()) << "no step before the first tick";

  clock.Advance(10);  // link 1 shows
  form.Button1Click();
  clock.Advance(10);  // link 2 shows at once
  clock.Advance(5000);

  EXPECT_EQ(reporter.reports, (std::vector<WalkReport>{{2, 4, false, kDesigned},
                                                       {2, 4, true, kDesigned},
                                                       {3, 4, true, kDesigned},
                                                       {4, 4, true, kDesigned}}));
}

TEST_F(WalkReportsTest, AStepTheBrowserRefusesTellsNothing) {
  WriteList(FiveLinks);
  auto& form = Open();
  form.ReportWalkTo(reporter);
  Browser().RefuseWith("the browser is gone");
  clock.Advance(10);
  EXPECT_TRUE(reporter.reports.empty());
}

TEST_F(WalkReportsTest, AResumedWalkGoesOnAtTheReportedLinkWithTheWindowWhereItWas) {
  WriteList(FiveLinks);  // ostatni=1: a start of its own would show link 1
  auto& form = Open();
  form.ResumeWalk({3, 4, false, {40, 60, 700, 400}});

  EXPECT_EQ(form.Left(), 40);
  EXPECT_EQ(form.Top(), 60);
  EXPECT_EQ(form.ClientWidth(), 700);
  EXPECT_EQ(form.ClientHeight(), 400);
  EXPECT_EQ(form.Width() - form.ClientWidth(), 872 - 864) << "the frame stays as designed";
  EXPECT_EQ(form.Memo1.Width(), 192) << "the controls are placed in the new client area";
  EXPECT_EQ(form.Memo1.Left(), 700 - 192);
  EXPECT_TRUE(form.Button1.Visible());

  clock.Advance(10);
  EXPECT_EQ(Navigations(), std::vector<std::string>({"http://127.0.0.1/d"}));
  EXPECT_EQ(form.Edit1.Text(), "http://127.0.0.1/d (4/5)");
}

TEST_F(WalkReportsTest, AResumedFastWalkKeepsTheShortestWaitAndTheButtonHidden) {
  WriteList(FiveLinks);
  auto& form = Open();
  form.ResumeWalk({2, 4, true, kDesigned});
  EXPECT_FALSE(form.Button1.Visible());

  clock.Advance(10);
  clock.Advance(5000);
  EXPECT_EQ(Navigations(), std::vector<std::string>({"http://127.0.0.1/c", "http://127.0.0.1/d"}));
  EXPECT_EQ(random.Calls(), std::vector<std::string>({"Randomize", "Random(1)", "Randomize", "Random(1)"}))
      << "each wait drawn from the speed-up's spread";
}

TEST_F(WalkReportsTest, AReportWithoutAWindowSizeLeavesTheWindowAsDesigned) {
  WriteList(FiveLinks);
  auto& form = Open();
  form.ResumeWalk({2, 4, false, {}});
  EXPECT_EQ(form.Bounds(), (platform::TRect{192, 114, 872, 554}));
  EXPECT_EQ(form.ClientWidth(), 864);
}

TEST_F(WalkReportsTest, AResumeAfterAStartWithNoLinksDoesNothing) {
  WriteList("[info]\nrazem=0\n");
  auto& form = Open();  // "Nie ma adresów", and the window closes
  ASSERT_TRUE(form.Closed());
  form.ResumeWalk({3, 4, true, {40, 60, 700, 400}});
  EXPECT_EQ(form.Left(), 192);
  EXPECT_TRUE(form.Button1.Visible());
  clock.Advance(60000);
  EXPECT_TRUE(Navigations().empty());
}

}  // namespace
}  // namespace window_tests
