// The page processes' policy, without a display: which view takes each visit, which is
// probed, when a process is checked, started or replaced, and what each view's process is
// doing meanwhile.

#include "platform/webkit/PageProcessTurns.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace webkit_tests {
namespace {

using platform::PageProcessTurns;
using State = PageProcessTurns::State;
using Event = PageProcessTurns::Event;

// What happens, in order: "visit", "visit answered" (the shown page has answered), "move"
// (the shown view cannot take the visit: to the waiting view), "due" (the standby is due),
// and for view N: "passed N" / "refused N" (the check before its launch), "empty N" (its
// empty page loaded), "late N" (its new process did not show the empty page in time), "sent N"
// (a visit's request is sent to it while its process starts),
// "timeout N" (its probe got no answer), "over N" (its idle process is over its memory
// budget), "committed N", "ended N". Each step's answer is
// written as text: the view and probe of a visit, the view whose check starts.
std::string Step(PageProcessTurns& turns, const std::string& step) {
  // The view is the step's last character read as one digit, so "ended 1" gives 1. Steps without a
  // view, such as "due", get a meaningless number here, which does no harm because their branches
  // return before using it. An empty step would break back().
  const int view = step.back() - '0';
  // Shared by the two calls that may name a view to start: 1 becomes "start 1" and an empty
  // optional becomes "-", the same text every step with nothing to report gives.
  const auto started = [](std::optional<int> started) {
    return started ? "start " + std::to_string(*started) : std::string("-");
  };
  // The probe is written only when the turn has one. The very first visit reads "show 0", as no
  // other view has been left; a visit that leaves view 0 for view 1 reads "show 1 probe 0".
  const auto shown = [](const PageProcessTurns::Turn& turn) {
    return "show " + std::to_string(turn.view) + (turn.probe ? " probe " + std::to_string(*turn.probe) : "");
  };
  // The comparison doubles as the argument: plain "visit" passes false, that the shown page has
  // not answered. This matters while the other view is still being checked or started: the table
  // expects "show 1 probe 0" without an answer and "show 0" with one.
  if (step == "visit" || step == "visit answered") {
    return shown(turns.Visit(step == "visit answered"));
  }
  // An empty turn means the other view cannot take the visit yet. In the table, "move" right after
  // view 0 was left gives "-", and after "empty 0" it gives "show 0 probe 1".
  if (step == "move") {
    const auto turn = turns.ToTheWaitingView();
    return turn ? shown(*turn) : "-";
  }
  // Asking twice is harmless: the first "due" starts view 1's check, and the second finds it under
  // way and gives "-". After "refused 1" and another visit, "due" gives "start 1" again.
  if (step == "due") {
    return started(turns.StandbyDue());
  }
  // An end goes through ProcessEnded rather than On because the view to start need not be the one
  // that ended: "ended 0" for the shown view can answer "start 1".
  if (step.starts_with("ended")) {
    return started(turns.ProcessEnded(view));
  }
  // Both events ask for the view's own process to be replaced, and On's result tells whether that
  // is to happen. "timeout 0" gives "replace 0" while the probe is open, but "-" once "empty 0"
  // has answered it.
  if (step.starts_with("timeout") || step.starts_with("over")) {
    const auto event = step.starts_with("timeout") ? Event::ProbeTimedOut : Event::OverBudget;
    return turns.On(view, event) ? "replace " + std::to_string(view) : "-";
  }
  // Matched by prefix, with Committed as the fallback for whatever matches nothing. A new kind of
  // step therefore needs its own branch here or above, or it would run as "committed".
  const auto event = step.starts_with("passed")    ? Event::CheckPassed
                     : step.starts_with("refused") ? Event::CheckFailed
                     : step.starts_with("empty")   ? Event::EmptyPageLoaded
                     : step.starts_with("late")    ? Event::StartTimedOut
                     : step.starts_with("sent")    ? Event::Sent
                                                   : Event::Committed;
  (void)turns.On(view, event);
  // What On returned is dropped, so these steps read "-" whether or not the event was used. Their
  // effect shows only in later answers and in the final states.
  return "-";
}

// There must be one answer for each step, "-" included, since the two lists are compared whole.
// The states need exactly two entries, because the test indexes 0 and 1 without checking the size.
struct Case {
  const char* name;
  std::vector<std::string> steps;
  std::vector<std::string> answers;
  std::vector<State> states;  // of views 0 and 1 at the end
};

// googletest finds this by argument-dependent lookup, so it has to stay in Case's namespace.
// Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const Case& tested, std::ostream* out) { *out << tested.name; }

// "empty N" has two uses: it ends a new process's start, and it answers the probe of a view just
// left. In the turn-taking case "visit" shows 1 and probes 0, "empty 0" makes view 0 free again,
// and the next "visit" shows 0 and probes 1. Leave out that "empty 0" and the visit stays on view
// 1, as a later case expects.
const std::vector<Case> kCases = {
    {"the first visit waits for the first view's start",
     {"visit", "empty 0"},
     {"show 0", "-"},
     {State::Shown, State::Idle}},
    {"the second view is checked only once the first page is due",
     {"empty 0", "visit", "due", "due"},
     {"-", "show 0", "start 1", "-"},
     {State::Shown, State::Checking}},
    {"a visit asked for at once after the first goes to the same view",
     {"visit", "visit", "empty 0"},
     {"show 0", "show 0", "-"},
     {State::Shown, State::Idle}},
    {"the views take turns, each keeping its process",
     {"empty 0", "visit", "due", "passed 1", "empty 1", "visit", "empty 0", "visit", "empty 1", "visit"},
     {"-", "show 0", "start 1", "-", "-", "show 1 probe 0", "-", "show 0 probe 1", "-", "show 1 probe 0"},
     {State::Probed, State::Shown}},
    {"a visit while the next view starts goes to the shown view when its page has answered",
     {"empty 0", "visit", "due", "passed 1", "visit answered", "empty 1", "visit answered"},
     {"-", "show 0", "start 1", "-", "show 0", "-", "show 1 probe 0"},
     {State::Probed, State::Shown}},
    {"a visit while the next view is being checked waits for it when the shown page has not answered",
     {"empty 0", "visit", "due", "visit", "passed 1", "empty 1"},
     {"-", "show 0", "start 1", "show 1 probe 0", "-", "-"},
     {State::Probed, State::Shown}},
    {"a process that does not answer the probe is replaced, and the next visit waits for the new one",
     {"empty 0", "visit", "due", "passed 1", "empty 1", "visit", "timeout 0", "visit", "passed 0"},
     {"-", "show 0", "start 1", "-", "-", "show 1 probe 0", "replace 0", "show 0 probe 1", "-"},
     {State::Starting, State::Probed}},
    {"a waiting process over its budget is replaced, and the next visit goes to its new process",
     {"empty 0", "visit", "due", "passed 1", "empty 1", "visit", "empty 0", "over 0", "passed 0", "empty 0",
      "visit"},
     {"-", "show 0", "start 1", "-", "-", "show 1 probe 0", "-", "replace 0", "-", "-", "show 0 probe 1"},
     {State::Shown, State::Probed}},
    {"a visit while a process over its budget is replaced goes to the shown view when its page has answered",
     {"empty 0", "visit", "due", "passed 1", "empty 1", "visit", "empty 0", "over 0", "passed 0",
      "visit answered", "empty 0", "visit"},
     {"-", "show 0", "start 1", "-", "-", "show 1 probe 0", "-", "replace 0", "-", "show 1", "-",
      "show 0 probe 1"},
     {State::Shown, State::Probed}},
    {"a visit while a process over its budget is checked waits for it when the shown page has not answered",
     {"empty 0", "visit", "due", "passed 1", "empty 1", "visit", "empty 0", "over 0", "visit", "passed 0",
      "empty 0"},
     {"-", "show 0", "start 1", "-", "-", "show 1 probe 0", "-", "replace 0", "show 0 probe 1", "-", "-"},
     {State::Shown, State::Probed}},
    {"a probe that answered is not replaced when its time is up",
     {"empty 0", "visit", "due", "passed 1", "empty 1", "visit", "empty 0", "timeout 0"},
     {"-", "show 0", "start 1", "-", "-", "show 1 probe 0", "-", "-"},
     {State::Waiting, State::Shown}},
    {"a visit while the probed view has not answered replaces the shown page in place",
     {"empty 0", "visit", "due", "passed 1", "empty 1", "visit", "visit"},
     {"-", "show 0", "start 1", "-", "-", "show 1 probe 0", "show 1"},
     {State::Probed, State::Shown}},
    {"a visit the shown view cannot take goes to the view left once that one has answered",
     {"empty 0", "visit", "due", "passed 1", "empty 1", "visit", "move", "empty 0", "move"},
     {"-", "show 0", "start 1", "-", "-", "show 1 probe 0", "-", "-", "show 0 probe 1"},
     {State::Shown, State::Probed}},
    {"a waiting process that ends starts again once between visits",
     {"empty 0", "visit", "due", "passed 1", "empty 1", "ended 1", "passed 1", "empty 1", "ended 1", "visit",
      "due"},
     {"-", "show 0", "start 1", "-", "-", "start 1", "-", "-", "-", "show 0", "start 1"},
     {State::Shown, State::Checking}},
    {"when the shown process ends the idle view starts at once and takes the next visit",
     {"empty 0", "visit", "ended 0", "visit"},
     {"-", "show 0", "start 1", "show 1"},
     {State::Idle, State::Checking}},
    {"when the shown process ends and the other waits, nothing starts",
     {"empty 0", "visit", "due", "passed 1", "empty 1", "ended 0", "visit"},
     {"-", "show 0", "start 1", "-", "-", "-", "show 1"},
     {State::Idle, State::Shown}},
    {"a view whose process could not start is tried again at the next due time",
     {"empty 0", "visit", "due", "refused 1", "visit", "due"},
     {"-", "show 0", "start 1", "-", "show 0", "start 1"},
     {State::Shown, State::Checking}},
    {"a new process late for its empty page is given up, unless the visit waits for it",
     {"empty 0", "visit", "due", "passed 1", "late 1", "late 0"},
     {"-", "show 0", "start 1", "-", "-", "-"},
     {State::Shown, State::Idle}},
    {"the shown view's start that is late is sent the visit all the same, and shows it",
     {"visit", "late 0", "committed 0"},
     {"show 0", "-", "-"},
     {State::Shown, State::Idle}},
    {"a visit sent to the shown view's starting process comes after its empty page, and shows",
     {"visit", "sent 0", "empty 0", "committed 0"},
     {"show 0", "-", "-", "-"},
     {State::Shown, State::Idle}},
    {"a visit sent to a starting process that ends has the other view started",
     {"visit", "sent 0", "ended 0"},
     {"show 0", "-", "start 1"},
     {State::Idle, State::Checking}},
    {"the shown view is never started again or replaced",
     {"visit", "empty 0", "timeout 0", "refused 0", "ended 0"},
     {"show 0", "-", "-", "-", "start 1"},
     {State::Idle, State::Checking}},
};

// A googletest suite cannot mix fixture classes, so the plain TEST further down needs a suite name
// different from this one.
class PageProcessTurnsTest : public testing::TestWithParam<Case> {};

TEST_P(PageProcessTurnsTest, AnswersEachStep) {
  // Made anew for each case, since every answer depends on all the steps before it; a shared
  // object would carry one case's views into the next.
  PageProcessTurns turns;
  std::vector<std::string> answers;
  for (const auto& step : GetParam().steps) {
    answers.push_back(Step(turns, step));
  }

  EXPECT_EQ(answers, GetParam().answers);
  // The states catch what the texts hide: "late 1" answers "-", and only the Idle expected here
  // shows that the start was given up.
  EXPECT_EQ(turns.StateOf(0), GetParam().states[0]);
  EXPECT_EQ(turns.StateOf(1), GetParam().states[1]);
}

// Test names may hold only letters, digits and underscores, so "view's start" becomes
// "view_s_start". Names must also stay unique after this: two cases differing only in punctuation
// would clash.
INSTANTIATE_TEST_SUITE_P(Cases, PageProcessTurnsTest, testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    // isalnum is undefined for negative values, which a plain char can hold for non-ASCII text,
    // hence the cast.
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      c = '_';
    }
  }
  return name;
});

// Events that come in a state with nothing to do there: each is ignored.
TEST(PageProcessTurnsTableTest, IgnoresWhatAStateHasNoUseFor) {
  // The shown flag is separate from the state because a view can be the shown one in other states
  // too, for example while its process is still starting or after it has ended.
  struct Ignored {
    const char* why;
    State state;
    Event event;
    bool shown;
  };
  // These pairs are put straight to the static Next, with no steps leading up to them, so each row
  // stands alone and their order does not matter.
  const std::vector<Ignored> ignored{
      {"a shown view with its process is never started again", State::Shown, Event::StartDue, true},
      {"a check's verdict for a view that no longer waits for one", State::Shown, Event::CheckPassed, true},
      {"a probe's time up after it answered", State::Waiting, Event::ProbeTimedOut, false},
      {"the shown view's probe time, which it never has", State::Shown, Event::ProbeTimedOut, true},
      {"a view without a process left: nothing to probe", State::Idle, Event::Left, true},
      {"a view being checked left: nothing to probe", State::Checking, Event::Left, true},
      {"the empty page of a process no longer being started", State::Idle, Event::EmptyPageLoaded, false},
      {"late word of a process that was given up", State::Idle, Event::Ended, false},
      {"a process ending while a new one is checked", State::Checking, Event::Ended, false},
      {"a probed view is never chosen before it answers", State::Probed, Event::Chosen, false},
      {"a page of a visit in a view that shows the visits already", State::Shown, Event::Committed, true},
      {"the shown view's memory, which is the page's own", State::Shown, Event::OverBudget, true},
      {"a probed view's memory before its page has gone", State::Probed, Event::OverBudget, false},
      {"a new process's memory while it starts", State::Starting, Event::OverBudget, false},
      {"a visit is sent only to the shown view", State::Starting, Event::Sent, false},
      {"a page before the empty page ahead of it", State::Queued, Event::Committed, true},
      {"a view without a process", State::Idle, Event::OverBudget, false},
  };
  // nullopt means that no transition exists. A transition leading back to the same state would
  // still hold a value and fail here, although the view's state would look unchanged.
  for (const auto& [why, state, event, shown] : ignored) {
    EXPECT_EQ(PageProcessTurns::Next(state, event, shown), std::nullopt) << why;
  }
}

}  // namespace
}  // namespace webkit_tests
