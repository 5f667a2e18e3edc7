// The page processes' policy, without a display: which view takes each visit, which is
// probed, and when a process is started or replaced.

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

// What happens, in order: "visit", "visit answered" (the shown page has answered), "empty N" (view N's empty
// page loaded), "due" (the standby is due), "timeout N" (view N's probe got no answer), "ended N", "failed
// N". Each step's answer is written as text: the view and probe of a visit, the view started.
std::string Step(PageProcessTurns& turns, const std::string& step) {
  // The view number is the step's last character, so views are single digits. For a step without
  // one, such as "visit", the value means nothing, and those branches don't use it.
  const int view = step.back() - '0';
  const auto started = [](std::optional<int> started) {
    return started ? "start " + std::to_string(*started) : std::string("-");
  };
  // Only the exact text "visit answered" passes true, so a plain "visit" stands for a shown page
  // that has not answered yet.
  if (step == "visit" || step == "visit answered") {
    const auto turn = turns.Visit(step == "visit answered");
    // View and probe go into one string so that a case can tell "show 1", a visit that probes
    // nothing, from "show 1 probe 0".
    return "show " + std::to_string(turn.view) + (turn.probe ? " probe " + std::to_string(*turn.probe) : "");
  }
  if (step == "due") {
    return started(turns.StandbyDue());
  }
  if (step.starts_with("empty")) {
    turns.EmptyPageLoaded(view);
    return "-";
  }
  // The two outcomes of a timeout stay apart in the answers: "replace 0" when the policy wants
  // view 0's process replaced, "-" when the probe no longer matters.
  if (step.starts_with("timeout")) {
    return turns.ProbeTimedOut(view) ? "replace " + std::to_string(view) : "-";
  }
  if (step.starts_with("ended")) {
    return started(turns.ProcessEnded(view));
  }
  // Every step that matched no branch above ends here, so a new kind of step needs its own branch
  // before this line or it counts as a failed start.
  turns.StartFailed(view);
  return "-";
}

// The steps and answers run in parallel: answers[i] is what steps[i] must give, with "-" for a
// step that asks for nothing. The states need two entries, since the test reads indexes 0 and 1
// without checking the size.
struct Case {
  const char* name;
  std::vector<std::string> steps;
  std::vector<std::string> answers;
  std::vector<State> states;  // of views 0 and 1 at the end
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// A failure then shows the case's name instead of a dump of its members.
void PrintTo(const Case& tested, std::ostream* out) { *out << tested.name; }

// Each case is a full history from a new policy object. Take the one where the views take turns:
// "visit" shows 0, "due" starts 1 and "empty 1" makes it ready, so the next "visit" shows 1 and
// probes 0. "empty 0" answers that probe, which lets the following visit go back to 0 and probe 1.
// The history ends on a visit to 1, hence Probed for view 0 and Shown for view 1.
const std::vector<Case> kCases = {
    {"the first visit waits for the first view's start",
     {"visit", "empty 0"},
     {"show 0", "-"},
     {State::Shown, State::Idle}},
    {"the second view starts only once the first page is due",
     {"empty 0", "visit", "due", "due"},
     {"-", "show 0", "start 1", "-"},
     {State::Shown, State::Starting}},
    {"a visit asked for at once after the first goes to the same view",
     {"visit", "visit", "empty 0"},
     {"show 0", "show 0", "-"},
     {State::Shown, State::Idle}},
    {"the views take turns, each keeping its process",
     {"empty 0", "visit", "due", "empty 1", "visit", "empty 0", "visit", "empty 1", "visit"},
     {"-", "show 0", "start 1", "-", "show 1 probe 0", "-", "show 0 probe 1", "-", "show 1 probe 0"},
     {State::Probed, State::Shown}},
    {"a visit while the next view starts goes to the shown view when its page has answered",
     {"empty 0", "visit", "due", "visit answered", "empty 1", "visit answered"},
     {"-", "show 0", "start 1", "show 0", "-", "show 1 probe 0"},
     {State::Probed, State::Shown}},
    {"a process that does not answer the probe is replaced, and the next visit waits for the new one",
     {"empty 0", "visit", "due", "empty 1", "visit", "timeout 0", "visit"},
     {"-", "show 0", "start 1", "-", "show 1 probe 0", "replace 0", "show 0 probe 1"},
     {State::Shown, State::Probed}},
    {"a probe that answered is not replaced when its time is up",
     {"empty 0", "visit", "due", "empty 1", "visit", "empty 0", "timeout 0"},
     {"-", "show 0", "start 1", "-", "show 1 probe 0", "-", "-"},
     {State::Waiting, State::Shown}},
    {"a visit while the probed view has not answered replaces the shown page in place",
     {"empty 0", "visit", "due", "empty 1", "visit", "visit"},
     {"-", "show 0", "start 1", "-", "show 1 probe 0", "show 1"},
     {State::Probed, State::Shown}},
    {"a waiting process that ends starts again once between visits",
     {"empty 0", "visit", "due", "empty 1", "ended 1", "ended 1", "visit", "due"},
     {"-", "show 0", "start 1", "-", "start 1", "-", "show 0", "start 1"},
     {State::Shown, State::Starting}},
    {"when the shown process ends the idle view starts at once and takes the next visit",
     {"empty 0", "visit", "ended 0", "visit"},
     {"-", "show 0", "start 1", "show 1 probe 0"},
     {State::Probed, State::Shown}},
    {"when the shown process ends and the other waits, nothing starts",
     {"empty 0", "visit", "due", "empty 1", "ended 0", "visit"},
     {"-", "show 0", "start 1", "-", "-", "show 1 probe 0"},
     {State::Probed, State::Shown}},
    {"a view whose process could not start is tried again at the next due time",
     {"empty 0", "visit", "due", "failed 1", "visit", "due"},
     {"-", "show 0", "start 1", "-", "show 0", "start 1"},
     {State::Shown, State::Starting}},
    {"the shown view is never started again or replaced",
     {"visit", "empty 0", "timeout 0", "failed 0", "ended 0"},
     {"show 0", "-", "-", "-", "start 1"},
     {State::Shown, State::Starting}},
};

class PageProcessTurnsTest : public testing::TestWithParam<Case> {};

// The steps share one policy object, because each answer depends on what came before. The states
// are compared only after the last step, so a wrong turn midway shows up in the answers.
TEST_P(PageProcessTurnsTest, AnswersEachStep) {
  PageProcessTurns turns;
  std::vector<std::string> answers;
  for (const auto& step : GetParam().steps) {
    answers.push_back(Step(turns, step));
  }

  // Comparing whole lists also catches a case whose steps and answers differ in number, and a
  // failure prints both histories in full.
  EXPECT_EQ(answers, GetParam().answers);
  EXPECT_EQ(turns.StateOf(0), GetParam().states[0]);
  EXPECT_EQ(turns.StateOf(1), GetParam().states[1]);
}

// GoogleTest takes only letters, digits and underscores in a test name, and the names must be
// unique within the suite. "waits, nothing" becomes "waits__nothing", so two cases must differ in
// more than their punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, PageProcessTurnsTest, testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      c = '_';
    }
  }
  return name;
});

}  // namespace
}  // namespace webkit_tests
