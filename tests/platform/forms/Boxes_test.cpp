// The message box and the error box: their captions, texts and the error box's full stop.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/forms/Application.h"
#include "platform/runtime/Errors.h"
#include "support/ManualClock.h"
#include "support/RecordingDialogs.h"

namespace {

using testing_support::Box;
using testing_support::BoxKind;

struct FullStopCase {
  const char* message;
  const char* shown;
  // GoogleTest finds this by argument-dependent lookup, so a failing case is listed by its quoted
  // message; the quotes keep the empty text and a trailing space visible.
  friend void PrintTo(const FullStopCase& c, std::ostream* out) { *out << '"' << c.message << '"'; }
};

class FullStopRule : public ::testing::TestWithParam<FullStopCase> {};

TEST_P(FullStopRule, AddsAFullStopOnlyAfterACharacterThatSortsAfterIt) {
  EXPECT_EQ(platform::ErrorBoxText(GetParam().message), GetParam().shown);
}

// The full stop is 0x2E, so '-' (0x2D) and '/' (0x2F) pin the boundary on both sides. The last
// byte of "ć" is 0x87, which is negative where char is signed: the comparison has to be unsigned
// for that text to gain its full stop. An empty text has no last character and stays empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, FullStopRule,
    ::testing::Values(FullStopCase{"Unable to write to /x/linki.ini", "Unable to write to /x/linki.ini."},
                      FullStopCase{"Done.", "Done."},   // '.' itself
                      FullStopCase{"Stop!", "Stop!"},   // '!' sorts before '.'
                      FullStopCase{"a (b)", "a (b)"},   // ')'
                      FullStopCase{"x-", "x-"},         // '-', just before '.'
                      FullStopCase{"/tmp/", "/tmp/."},  // '/', just after '.'
                      FullStopCase{"between 1 and 2147483647", "between 1 and 2147483647."},
                      FullStopCase{"Zażółć", "Zażółć."},  // a UTF-8 byte above 0x7f
                      FullStopCase{"ends with space ", "ends with space "}, FullStopCase{"", ""}));

class BoxesTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the clock and the dialogs must stay above the
  // application that is constructed from them.
  testing_support::ManualClock clock;
  testing_support::RecordingDialogs dialogs;
  platform::TApplication application{clock, dialogs, "Project1"};
};

TEST_F(BoxesTest, BothBoxesTakeTheApplicationTitleAsCaption) {
  application.ShowMessage("Nie ma adresów");
  application.ShowException("Unable to write to /x/linki.ini");
  EXPECT_EQ(dialogs.Shown(),
            std::vector<Box>({{BoxKind::Message, "Project1", "Nie ma adresów"},
                              {BoxKind::Error, "Project1", "Unable to write to /x/linki.ini."}}));
}

TEST_F(BoxesTest, TheMessageBoxShowsItsTextAsGiven) {
  // The text ends in a letter, which would earn a full stop in the error box; none may appear
  // here.
  application.ShowMessage("Wszystkie adresy zaliczone");
  EXPECT_EQ(dialogs.Shown(),
            std::vector<Box>({{BoxKind::Message, "Project1", "Wszystkie adresy zaliczone"}}));
}

TEST_F(BoxesTest, AnErrorAHandlerRaisesEndsItThereAndReachesTheErrorBox) {
  std::vector<std::string> steps;
  // Deliver turns the handler's exception into a false result and an error box; were it to escape,
  // the test would fail here.
  const bool completed = application.Deliver([&] {
    steps.emplace_back("first");
    throw platform::Exception("Value must be between 1 and 2147483647");
    steps.emplace_back("never");
  });
  EXPECT_FALSE(completed);
  EXPECT_EQ(steps, std::vector<std::string>({"first"}));
  EXPECT_EQ(dialogs.Shown(),
            std::vector<Box>({{BoxKind::Error, "Project1", "Value must be between 1 and 2147483647."}}));
}

TEST_F(BoxesTest, AnyStandardErrorReachesTheErrorBox) {
  // The error is not a platform::Exception, yet its what() text still goes through the full stop
  // rule: "disk full" becomes "disk full."
  EXPECT_FALSE(application.Deliver([] { throw std::runtime_error("disk full"); }));
  EXPECT_EQ(dialogs.Shown(), std::vector<Box>({{BoxKind::Error, "Project1", "disk full."}}));
}

TEST_F(BoxesTest, AHandlerThatEndsNormallyShowsNoBox) {
  int runs = 0;
  EXPECT_TRUE(application.Deliver([&] { ++runs; }));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(dialogs.Shown().empty());
}

}  // namespace
