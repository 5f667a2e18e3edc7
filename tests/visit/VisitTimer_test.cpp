#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "WalkFixture.h"
#include "support/LocaleScope.h"

namespace visit_tests {
namespace {

using Strings = std::vector<std::string>;

std::string Caption(int seconds) { return "Następny link za: " + std::to_string(seconds) + " sekund"; }

TEST_F(WalkTest, WalksAllLinksThenEndsTheRunOnce) {
  const auto links = NumberedLinks(3);
  WriteList(ListText("2", "0", links));
  random.Script({2, 0, 29});  // waits of 7, 5 and 34 s
  auto& form = Open();

  struct Step {
    std::int64_t at;  // ms after the start
    std::string edit;
    std::string label;
  };
  const std::vector<Step> steps{{10, links[0] + " (1/3)", Caption(7)},
                                {7010, links[1] + " (2/3)", Caption(5)},
                                {12010, links[2] + " (3/3)", Caption(34)}};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    clock.AdvanceTo(ManualClock::Ms{steps[i].at - 1});
    ASSERT_EQ(Navigations().size(), i) << "too early at " << clock.ElapsedMs();
    clock.Advance(1);
    ASSERT_EQ(Navigations().size(), i + 1) << "no tick at " << steps[i].at;
    EXPECT_EQ(Navigations().back(), links[i]);
    EXPECT_EQ(form.Edit1.Text(), steps[i].edit);
    EXPECT_EQ(form.Label1.Caption(), steps[i].label);
    EXPECT_EQ(linkstore::NextIndex, static_cast<std::int32_t>(i + 1));
  }
  EXPECT_EQ(random.Calls(),
            Strings({"Randomize", "Random(30)", "Randomize", "Random(30)", "Randomize", "Random(30)"}));

  dialogs.WhileShown = [&](const Box&) { clock.Advance(60000); };  // the user takes a minute
  clock.AdvanceTo(ManualClock::Ms{46009});
  EXPECT_TRUE(dialogs.Shown().empty());
  clock.Advance(1);
  EXPECT_EQ(dialogs.Shown(),
            std::vector<Box>({{BoxKind::Message, "Project1", "Wszystkie adresy zaliczone"}}));
  EXPECT_FALSE(form.Timer1.Enabled());
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(StoredPosition(), 0);

  clock.Advance(600000);
  EXPECT_EQ(dialogs.Shown().size(), 1U);
  EXPECT_EQ(Navigations().size(), 3U);
}

TEST_F(WalkTest, ResumesAtTheStoredPosition) {
  const auto links = NumberedLinks(5);
  WriteList(ListText("4", "2", links));
  auto& form = Open();
  clock.Advance(10);
  EXPECT_EQ(Navigations(), Strings({links[2]}));
  EXPECT_EQ(form.Edit1.Text(), links[2] + " (3/5)");
}

TEST_F(WalkTest, EveryWaitFrom5To34SecondsIsDrawnShownAndKept) {
  WriteList(ListText("30", "0", NumberedLinks(31)));
  std::vector<std::int32_t> draws;
  for (std::int32_t r = 29; r >= 0; --r) {
    draws.push_back(r);
  }
  random.Script(draws);
  auto& form = Open();

  std::set<std::string> captions;
  std::int64_t tickAt = 10;
  for (const std::int32_t r : draws) {
    clock.AdvanceTo(ManualClock::Ms{tickAt});
    const int seconds = r + 5;
    EXPECT_EQ(form.Label1.Caption(), Caption(seconds));
    EXPECT_EQ(form.Timer1.Interval(), static_cast<std::uint32_t>(seconds * 1000));
    captions.insert(form.Label1.Caption());
    tickAt += seconds * 1000;
  }
  EXPECT_EQ(Navigations().size(), 30U);
  EXPECT_EQ(captions.size(), 30U);
  clock.AdvanceTo(ManualClock::Ms{tickAt - 1});
  EXPECT_EQ(Navigations().size(), 30U);
  clock.Advance(1);
  EXPECT_EQ(Navigations().size(), 31U);
}

TEST_F(WalkTest, SpeedUpBringsTheNextTickTo10msAndFixesEveryWaitAt5s) {
  const auto links = NumberedLinks(4);
  WriteList(ListText("3", "0", links));
  random.Script({25});  // a 30 s wait; later draws give 0
  auto& form = Open();
  clock.Advance(10);
  ASSERT_EQ(form.Label1.Caption(), Caption(30));

  clock.Advance(1000);
  form.Button1.Click();  // at 1010
  EXPECT_FALSE(form.Button1.Visible());
  EXPECT_EQ(linkstore::WaitSpread, 1);
  EXPECT_EQ(form.Timer1.Interval(), 10U);
  clock.Advance(9);
  EXPECT_EQ(Navigations().size(), 1U);
  clock.Advance(1);
  EXPECT_EQ(Navigations(), Strings({links[0], links[1]}));
  EXPECT_EQ(form.Label1.Caption(), Caption(5));
  EXPECT_EQ(random.Calls().back(), "Random(1)");

  clock.Advance(5000);
  EXPECT_EQ(Navigations().size(), 3U);
  EXPECT_EQ(form.Label1.Caption(), Caption(5));
}

TEST_F(WalkTest, SpeedUpWithTheTimerOffStartsNothing) {
  WriteList(ListText("3", "0", NumberedLinks(4)));
  auto& form = Open();
  clock.Advance(10);
  form.Timer1.SetEnabled(false);
  form.Button1.Click();
  EXPECT_FALSE(form.Timer1.Enabled());
  EXPECT_FALSE(form.Timer1.Armed());
  clock.Advance(100000);
  EXPECT_EQ(Navigations().size(), 1U);
}

TEST_F(WalkTest, RefusedNavigationShowsTheErrorChangesNothingAndIsRetried) {
  const auto links = NumberedLinks(3);
  WriteList(ListText("2", "0", links));
  random.Script({2, 2});  // 7 s waits
  auto& form = Open();
  clock.Advance(10);
  const auto edit = form.Edit1.Text();
  const auto label = form.Label1.Caption();
  const auto calls = random.Calls();

  Browser().RefuseWith("Cannot open the address");
  clock.Advance(7000);
  EXPECT_EQ(Browser().Refusals(), 1);
  EXPECT_EQ(dialogs.Shown(), std::vector<Box>({{BoxKind::Error, "Project1", "Cannot open the address."}}));
  EXPECT_EQ(linkstore::NextIndex, 1);
  EXPECT_EQ(form.Edit1.Text(), edit);
  EXPECT_EQ(form.Label1.Caption(), label);
  EXPECT_EQ(form.Timer1.Interval(), 7000U);
  EXPECT_EQ(random.Calls(), calls);

  Browser().Accept();
  clock.Advance(6999);
  EXPECT_EQ(Navigations().size(), 1U);
  clock.Advance(1);
  EXPECT_EQ(Navigations(), Strings({links[0], links[1]}));
  EXPECT_EQ(form.Edit1.Text(), links[1] + " (2/3)");
}

TEST_F(WalkTest, NegativeResumePositionStartsAtTheFirstLinkAndIsStoredAsRead) {
  const auto links = NumberedLinks(3);
  WriteList(ListText("2", "-3", links));
  auto& form = Open();
  EXPECT_EQ(linkstore::NextIndex, -3);

  clock.Advance(10);
  EXPECT_EQ(Navigations(), Strings({links[0]}));
  EXPECT_EQ(form.Edit1.Text(), links[0] + " (1/3)");
  EXPECT_EQ(linkstore::NextIndex, 1);
}

TEST_F(WalkTest, ClosingBeforeTheFirstTickKeepsANegativeResumePosition) {
  WriteList(ListText("2", "-3", NumberedLinks(3)));
  auto& form = Open();
  form.Close();
  EXPECT_EQ(StoredPosition(), -3);
}

TEST_F(WalkTest, NegativeResumePositionWithNegativeRazemEndsWithoutNavigating) {
  WriteList(ListText("-1", "-3", NumberedLinks(2)));
  auto& form = Open();
  clock.Advance(10);
  EXPECT_TRUE(Navigations().empty());
  EXPECT_EQ(dialogs.Texts(BoxKind::Message), Strings({"Wszystkie adresy zaliczone"}));
  EXPECT_TRUE(form.Closed());
}

// The loader keeps LastIndex within the table; the visit step does not rely on it.
TEST_F(WalkTest, PositionPastTheLastSlotEndsTheRunWhateverLastIndexSays) {
  WriteList(ListText("2", "0", NumberedLinks(3)));
  auto& form = Open();
  linkstore::LastIndex = 5000;
  linkstore::NextIndex = static_cast<std::int32_t>(linkstore::kLinkSlots);
  clock.Advance(10);
  EXPECT_TRUE(Navigations().empty());
  EXPECT_TRUE(form.Closed());
}

using testing_support::LocaleScope;

TEST_F(WalkTest, LinksReachMemoEditAndBrowserAsUtf8) {
  const LocaleScope utf8("C.UTF-8");
  ASSERT_TRUE(utf8.Ok());
  const std::string polish = "https://pl.wikipedia.org/wiki/Łódź";
  WriteList(ListText("1", "0", {polish, "http://x.pl/"}));
  auto& form = Open();
  clock.Advance(10);
  EXPECT_EQ(form.Memo1.Lines[1], polish);
  EXPECT_EQ(Navigations(), Strings({polish}));
  EXPECT_EQ(form.Edit1.Text(), polish + " (1/2)");
}

TEST_F(WalkTest, AListInTheWindowsCodePageReachesThemAsUtf8Too) {
  const LocaleScope utf8("C.UTF-8");
  ASSERT_TRUE(utf8.Ok());
  // "Łódź" in Windows-1250, and 0x98, which has no character there.
  WriteList(ListText("1", "0",
                     {"https://pl.wikipedia.org/wiki/\xA3\xF3"
                      "d\x9F",
                      "http://bad/\x98"}));
  auto& form = Open();
  clock.Advance(10);
  EXPECT_EQ(form.Memo1.Lines[1], "https://pl.wikipedia.org/wiki/Łódź");
  EXPECT_EQ(form.Memo1.Lines[2], "http://bad/\xEF\xBF\xBD");
  EXPECT_EQ(Navigations(), Strings({"https://pl.wikipedia.org/wiki/Łódź"}));
}

}  // namespace
}  // namespace visit_tests
