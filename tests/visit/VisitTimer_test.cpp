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
  random.Script({2, 0, kSpread - 1});  // waits of 7, 5 and 34 s
  auto& form = Open();
  // With a first tick at 10 ms and waits of 7 s and 5 s, the links open at 10, 7010 and 12010 ms.
  const std::int64_t second_at = kFirstTick + SecondsMs(kShortest + 2);
  const std::int64_t third_at = second_at + SecondsMs(kShortest);

  struct Step {
    std::int64_t at;  // ms after the start
    std::string edit;
    std::string label;
  };
  const std::vector<Step> steps{{kFirstTick, links[0] + " (1/3)", Caption(kShortest + 2)},
                                {second_at, links[1] + " (2/3)", Caption(kShortest)},
                                {third_at, links[2] + " (3/3)", Caption(kLongest)}};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    clock.AdvanceTo(ManualClock::Ms{steps[i].at - 1});
    // An assertion that stops the test, since back() and the later steps mean nothing once the
    // count is off.
    ASSERT_EQ(Navigations().size(), i) << "too early at " << clock.ElapsedMs();
    clock.Advance(1);
    ASSERT_EQ(Navigations().size(), i + 1) << "no tick at " << steps[i].at;
    EXPECT_EQ(Navigations().back(), links[i]);
    EXPECT_EQ(form.Edit1.Text(), steps[i].edit);
    EXPECT_EQ(form.Label1.Caption(), steps[i].label);
    // The index already points to the following link while the current one is on show.
    EXPECT_EQ(linkstore::NextIndex, static_cast<std::int32_t>(i + 1));
  }
  // Three reseed-and-draw pairs for three links: the last link gets a wait of its own too, before
  // the closing message.
  EXPECT_EQ(random.Calls(), Strings({"Randomize", RandomCall(kSpread), "Randomize", RandomCall(kSpread),
                                     "Randomize", RandomCall(kSpread)}));

  // The timer has to be off before the box opens, or ticks during this minute would bring up
  // further boxes from inside the first.
  dialogs.WhileShown = [&](const Box&) { clock.Advance(60000); };  // the user takes a minute
  // The last wait is the longest, so the run ends at 12010 + 34000 = 46010 ms.
  clock.AdvanceTo(ManualClock::Ms{third_at + SecondsMs(kLongest) - 1});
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
  clock.Advance(kFirstTick);
  // The stored position counts from 0 and the edit from 1, so position 2 opens links[2] and shows
  // 3/5.
  EXPECT_EQ(Navigations(), Strings({links[2]}));
  EXPECT_EQ(form.Edit1.Text(), links[2] + " (3/5)");
}

TEST_F(WalkTest, EveryWaitFrom5To34SecondsIsDrawnShownAndKept) {
  // The 30 draws need 31 links, so that one is left to open when the last drawn wait is over.
  WriteList(ListText(std::to_string(kSpread), "0", NumberedLinks(kSpread + 1)));
  std::vector<std::int32_t> draws;
  for (std::int32_t r = kSpread - 1; r >= 0; --r) {
    draws.push_back(r);
  }
  random.Script(draws);
  auto& form = Open();

  std::set<std::string> captions;
  std::int64_t tickAt = kFirstTick;
  for (const std::int32_t r : draws) {
    clock.AdvanceTo(ManualClock::Ms{tickAt});
    const int seconds = r + kShortest;
    EXPECT_EQ(form.Label1.Caption(), Caption(seconds));
    EXPECT_EQ(form.Timer1.Interval(), static_cast<std::uint32_t>(seconds * 1000));
    captions.insert(form.Label1.Caption());
    tickAt += SecondsMs(seconds);
  }
  const auto spread = static_cast<std::size_t>(kSpread);
  EXPECT_EQ(Navigations().size(), spread);
  // A set drops repeats, so its size proves that all 30 captions differed.
  EXPECT_EQ(captions.size(), spread);
  // The waits of 5 to 34 s add up to 585 s, so tickAt is now 585010 ms, when the last link is due.
  clock.AdvanceTo(ManualClock::Ms{tickAt - 1});
  EXPECT_EQ(Navigations().size(), spread);
  clock.Advance(1);
  EXPECT_EQ(Navigations().size(), spread + 1);
}

TEST_F(WalkTest, SpeedUpBringsTheNextTickTo10msAndFixesEveryWaitAt5s) {
  const auto links = NumberedLinks(4);
  WriteList(ListText("3", "0", links));
  random.Script({25});  // a 30 s wait; later draws give 0
  auto& form = Open();
  clock.Advance(kFirstTick);
  ASSERT_EQ(form.Label1.Caption(), Caption(kShortest + 25));

  clock.Advance(1000);
  // The second link was due at 30010 ms. The click brings it to 1020 ms, and the third follows 5 s
  // later, at 6020 ms.
  form.Button1.Click();  // at 1010
  EXPECT_FALSE(form.Button1.Visible());
  EXPECT_EQ(linkstore::WaitSpread, visit::kFastWaitSpread);
  EXPECT_EQ(form.Timer1.Interval(), static_cast<std::uint32_t>(kSpeedUpTick));
  clock.Advance(kSpeedUpTick - 1);
  EXPECT_EQ(Navigations().size(), 1U);
  clock.Advance(1);
  EXPECT_EQ(Navigations(), Strings({links[0], links[1]}));
  EXPECT_EQ(form.Label1.Caption(), Caption(kFast));
  // The walk still draws once sped up, only from a narrower range. The scripted generator ignores
  // the range and gives 0 here because its single draw is used up.
  EXPECT_EQ(random.Calls().back(), RandomCall(visit::kFastWaitSpread));

  clock.Advance(SecondsMs(kFast));
  EXPECT_EQ(Navigations().size(), 3U);
  EXPECT_EQ(form.Label1.Caption(), Caption(kFast));
}

// The program stopped (SIGSTOP) through a step and then let go: the step runs late, at
// once, and the page it shows stays the whole wait before the next one.
TEST_F(WalkTest, AStepThatComesLateGivesItsPageTheWholeWaitFromWhenItRan) {
  const auto links = NumberedLinks(5);
  WriteList(ListText("4", "0", links));
  auto& form = Open();
  clock.Advance(kFirstTick);
  form.Button1.Click();
  clock.Advance(kSpeedUpTick + SecondsMs(kFast));  // link 2 at the fast pace
  ASSERT_EQ(Navigations().size(), 3U);

  clock.Block(ManualClock::Ms{SecondsMs(kFast) + 2500});  // stopped from there; link 3 was due meanwhile
  clock.Advance(0);
  ASSERT_EQ(Navigations().size(), 4U) << "the late step runs as soon as the program goes on";
  EXPECT_EQ(form.Label1.Caption(), Caption(kFast));
  clock.Advance(SecondsMs(kFast) - 1);
  EXPECT_EQ(Navigations().size(), 4U) << "link 3 cut short";
  clock.Advance(1);
  EXPECT_EQ(Navigations(), Strings({links[0], links[1], links[2], links[3], links[4]}));
}

TEST_F(WalkTest, SpeedUpWithTheTimerOffStartsNothing) {
  WriteList(ListText("3", "0", NumberedLinks(4)));
  auto& form = Open();
  clock.Advance(kFirstTick);
  form.Timer1.SetEnabled(false);
  form.Button1.Click();
  EXPECT_FALSE(form.Timer1.Enabled());
  EXPECT_FALSE(form.Timer1.Armed());
  // Longer than the longest wait of 34 s, so a tick still pending would have fired by now.
  clock.Advance(100000);
  EXPECT_EQ(Navigations().size(), 1U);
}

TEST_F(WalkTest, RefusedNavigationShowsTheErrorChangesNothingAndIsRetried) {
  const auto links = NumberedLinks(3);
  WriteList(ListText("2", "0", links));
  random.Script({2, 2});  // 7 s waits
  const auto wait = SecondsMs(kShortest + 2);
  auto& form = Open();
  clock.Advance(kFirstTick);
  const auto edit = form.Edit1.Text();
  const auto label = form.Label1.Caption();
  const auto calls = random.Calls();

  // Set after the first tick, so link 0 is already open and link 1 is the one refused.
  Browser().RefuseWith("Cannot open the address");
  clock.Advance(wait);
  EXPECT_EQ(Browser().Refusals(), 1);
  // The box adds the full stop; the browser's message has none.
  EXPECT_EQ(dialogs.Shown(), std::vector<Box>({{BoxKind::Error, "Project1", "Cannot open the address."}}));
  EXPECT_EQ(linkstore::NextIndex, 1);
  EXPECT_EQ(form.Edit1.Text(), edit);
  EXPECT_EQ(form.Label1.Caption(), label);
  EXPECT_EQ(form.Timer1.Interval(), static_cast<std::uint32_t>(wait));
  // A refusal draws nothing, so the old 7 s interval repeats: refused at 7010 ms, tried again at
  // 14010 ms. The second scripted draw is left for the visit that succeeds.
  EXPECT_EQ(random.Calls(), calls);

  Browser().Accept();
  clock.Advance(wait - 1);
  EXPECT_EQ(Navigations().size(), 1U);
  clock.Advance(1);
  EXPECT_EQ(Navigations(), Strings({links[0], links[1]}));
  EXPECT_EQ(form.Edit1.Text(), links[1] + " (2/3)");
}

TEST_F(WalkTest, NegativeResumePositionStartsAtTheFirstLinkAndIsStoredAsRead) {
  const auto links = NumberedLinks(3);
  WriteList(ListText("2", "-3", links));
  auto& form = Open();
  // Loading keeps the value as read. Only the visit treats it as 0, and then leaves 1 behind.
  EXPECT_EQ(linkstore::NextIndex, -3);

  clock.Advance(kFirstTick);
  EXPECT_EQ(Navigations(), Strings({links[0]}));
  EXPECT_EQ(form.Edit1.Text(), links[0] + " (1/3)");
  EXPECT_EQ(linkstore::NextIndex, 1);
}

TEST_F(WalkTest, ClosingBeforeTheFirstTickKeepsANegativeResumePosition) {
  WriteList(ListText("2", "-3", NumberedLinks(3)));
  auto& form = Open();
  form.Close();
  // With no visit made, closing writes the -3 back unchanged.
  EXPECT_EQ(StoredPosition(), -3);
}

TEST_F(WalkTest, NegativeResumePositionWithNegativeRazemEndsWithoutNavigating) {
  // As plain numbers -3 is not past -1. The run ends because the position counts as 0, which is
  // past it.
  WriteList(ListText("-1", "-3", NumberedLinks(2)));
  auto& form = Open();
  clock.Advance(kFirstTick);
  EXPECT_TRUE(Navigations().empty());
  EXPECT_EQ(dialogs.Texts(BoxKind::Message), Strings({"Wszystkie adresy zaliczone"}));
  EXPECT_TRUE(form.Closed());
}

// The loader keeps LastIndex within the table; the visit step does not rely on it.
TEST_F(WalkTest, PositionPastTheLastSlotEndsTheRunWhateverLastIndexSays) {
  WriteList(ListText("2", "0", NumberedLinks(3)));
  auto& form = Open();
  linkstore::LastIndex = 5000;
  // One past the last slot of the table, while LastIndex claims that more links follow: the
  // table's size alone has to stop the visit.
  linkstore::NextIndex = static_cast<std::int32_t>(linkstore::kLinkSlots);
  clock.Advance(kFirstTick);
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
  clock.Advance(kFirstTick);
  EXPECT_EQ(form.Memo1.Lines[1], polish);
  EXPECT_EQ(Navigations(), Strings({polish}));
  EXPECT_EQ(form.Edit1.Text(), polish + " (1/2)");
}

// The literal in the list is split before the "d" because a hex escape takes in every hex digit
// after it, and "\xF3d" would be read as one escape.
TEST_F(WalkTest, AListInTheWindowsCodePageReachesThemAsUtf8Too) {
  const LocaleScope utf8("C.UTF-8");
  ASSERT_TRUE(utf8.Ok());
  // "Łódź" in Windows-1250, and 0x98, which has no character there.
  WriteList(ListText("1", "0",
                     {"https://pl.wikipedia.org/wiki/\xA3\xF3"
                      "d\x9F",
                      "http://bad/\x98"}));
  auto& form = Open();
  clock.Advance(kFirstTick);
  EXPECT_EQ(form.Memo1.Lines[1], "https://pl.wikipedia.org/wiki/Łódź");
  // These three bytes are U+FFFD in UTF-8, the replacement character for the byte that has no
  // meaning.
  EXPECT_EQ(form.Memo1.Lines[2], "http://bad/\xEF\xBF\xBD");
  EXPECT_EQ(Navigations(), Strings({"https://pl.wikipedia.org/wiki/Łódź"}));
}

}  // namespace
}  // namespace visit_tests
