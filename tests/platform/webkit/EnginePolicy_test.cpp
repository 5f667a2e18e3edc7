// The engine's policy on a clock the test drives, with WebKit's part played by the test:
// which view each visit goes to and when its request goes out, what a view's process that
// does not answer, or ends, does to the visit due, and when the network process is asked
// or stopped.

#include "platform/webkit/EnginePolicy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "RecordedEngineActions.h"
#include "support/ManualClock.h"

namespace webkit_tests {
namespace {

using namespace std::chrono_literals;
using platform::EnginePolicy;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Asked = std::vector<std::string>;

class EnginePolicyTest : public testing::Test {
 protected:
  // The empty page sent to `view`'s process has loaded.
  void EmptyPageLoads(int view) { policy.LoadFinished(view, false); }
  void CheckPasses(int view) { policy.LaunchChecked(view, std::nullopt); }
  // The view's process takes the load; its page comes and loads whole.
  void PageLoads(int view) {
    policy.LoadStarted(view);
    policy.LoadCommitted(view);
    policy.LoadFinished(view, false);
  }
  // The walk at its pace: the first page shown in view 0, view 1 waiting for the next visit.
  void WalkUnderWay() {
    EmptyPageLoads(0);
    policy.Visit("a");
    PageLoads(0);
    clock.Advance(4s);  // the standby is due before the first step
    CheckPasses(1);
    EmptyPageLoads(1);
    ASSERT_THAT(actions.Take(), ElementsAre("empty 0", "load 0 a", "check 1", "empty 1"));
  }
  // `view`'s page starts more requests at once than any ordinary page.
  void Floods(int view) {
    for (int request = 0; request < 1000; ++request) {
      policy.RequestStarted(view);
    }
  }

  testing_support::ManualClock clock;
  RecordedEngineActions actions;
  EnginePolicy policy{clock, actions, std::nullopt};
};

// The first visit goes to the first process while it starts; WebKit tells of the empty page's
// load first, and none of that load is the visit's.
TEST_F(EnginePolicyTest, TheFirstVisitGoesToTheStartingProcessAtOnceAndThenTheViewsTakeTurns) {
  EXPECT_THAT(actions.Take(), ElementsAre("empty 0"));
  policy.Visit("a");
  EXPECT_THAT(actions.Take(), ElementsAre("load 0 a")) << "waited for the empty page";
  policy.Progress(0, 100);
  PageLoads(0);  // the empty page's
  EXPECT_THAT(actions.Progress(), IsEmpty()) << "the empty page's load told as the visit's";
  EXPECT_EQ(policy.VisitState(), platform::VisitLife::State::Sent);
  PageLoads(0);
  EXPECT_THAT(actions.Progress(), ElementsAre(-1));
  clock.Advance(3s);
  EXPECT_THAT(actions.Take(), IsEmpty()) << "the second process started while the program starts";
  clock.Advance(1s);
  CheckPasses(1);
  EmptyPageLoads(1);
  EXPECT_THAT(actions.Take(), ElementsAre("check 1", "empty 1"));

  policy.Visit("b");
  EXPECT_THAT(actions.Take(), ElementsAre("show 1", "load 1 b", "empty 0"));
  EmptyPageLoads(0);
  PageLoads(1);
  policy.Visit("c");
  EXPECT_THAT(actions.Take(), ElementsAre("show 0", "load 0 c", "empty 1"));
}

TEST_F(EnginePolicyTest, VisitsAskedForAtOnceAreRequestedInOrderEachAfterTheOneBefore) {
  policy.Visit("a");
  policy.Visit("b");
  EmptyPageLoads(0);
  // The second visit so soon starts the other view's process at once.
  EXPECT_THAT(actions.Take(), ElementsAre("empty 0", "load 0 a", "check 1"));
  policy.LoadStarted(0);
  EXPECT_THAT(actions.Take(), IsEmpty());
  policy.LoadCommitted(0);
  EXPECT_THAT(actions.Take(), ElementsAre("load 0 b"));
}

TEST_F(EnginePolicyTest, AProcessThatDoesNotAnswerTheProbeIsReplaced) {
  WalkUnderWay();
  policy.Visit("b");
  PageLoads(1);
  EXPECT_THAT(actions.Take(), ElementsAre("show 1", "load 1 b", "empty 0"));

  clock.Advance(EnginePolicy::kProbeAtMost);
  EXPECT_THAT(actions.Take(), ElementsAre("end 0", "check 0"));
  CheckPasses(0);
  EmptyPageLoads(0);
  policy.Visit("c");
  EXPECT_THAT(actions.Take(), ElementsAre("empty 0", "show 0", "load 0 c", "empty 1"));
}

// Each view's process held this much when it had just started.
constexpr std::uint64_t kFresh = std::uint64_t{24} << 20;
constexpr std::uint64_t kOverTheBudget = kFresh + EnginePolicy::kMemoryMargin + 1;

// The view left answers its probe, and a moment later holds more than its budget: its process
// is replaced then, and the next visit goes to the new one at once.
TEST_F(EnginePolicyTest, AWaitingProcessOverItsBudgetIsReplacedBeforeItIsNextShown) {
  actions.memory = {kFresh, kFresh};
  WalkUnderWay();
  policy.Visit("b");
  PageLoads(1);
  EXPECT_THAT(actions.Take(), ElementsAre("show 1", "load 1 b", "empty 0"));

  actions.memory[0] = kOverTheBudget;
  EmptyPageLoads(0);
  clock.Advance(EnginePolicy::kMemorySettles - 1ms);
  EXPECT_THAT(actions.Take(), IsEmpty()) << "replaced before the page left let go of its memory";
  clock.Advance(1ms);
  EXPECT_THAT(actions.Take(), ElementsAre("end 0", "check 0"));
  actions.memory[0] = kFresh;
  CheckPasses(0);
  EmptyPageLoads(0);
  policy.Visit("c");
  EXPECT_THAT(actions.Take(), ElementsAre("empty 0", "show 0", "load 0 c", "empty 1"));
}

// A visit that comes while the replacement starts goes at once to the shown view, whose page
// has loaded; the one after goes to the new process.
TEST_F(EnginePolicyTest, AVisitWhileAProcessOverItsBudgetIsReplacedIsRequestedAtOnce) {
  actions.memory = {kFresh, kFresh};
  WalkUnderWay();
  policy.Visit("b");
  PageLoads(1);
  actions.memory[0] = kOverTheBudget;
  EmptyPageLoads(0);
  clock.Advance(EnginePolicy::kMemorySettles);
  CheckPasses(0);
  EXPECT_THAT(actions.Take(), ElementsAre("show 1", "load 1 b", "empty 0", "end 0", "check 0", "empty 0"));

  policy.Visit("c");
  EXPECT_THAT(actions.Take(), ElementsAre("load 1 c"));
  PageLoads(1);
  EmptyPageLoads(0);
  policy.Visit("d");
  EXPECT_THAT(actions.Take(), ElementsAre("show 0", "load 0 d", "empty 1"));
}

// A new process late for its empty page is sent the first visit all the same: its budget is
// taken from when that page came, and it is replaced over it as any other.
TEST_F(EnginePolicyTest, AProcessLateForItsEmptyPageHasABudgetAsWell) {
  actions.memory = {kFresh, kFresh};
  clock.Advance(EnginePolicy::kStartAtMost);
  policy.Visit("a");
  PageLoads(0);
  clock.Advance(4s);
  CheckPasses(1);
  EmptyPageLoads(1);
  policy.Visit("b");
  PageLoads(1);
  EXPECT_THAT(actions.Take(),
              ElementsAre("empty 0", "load 0 a", "check 1", "empty 1", "show 1", "load 1 b", "empty 0"));

  actions.memory[0] = kOverTheBudget;
  EmptyPageLoads(0);
  clock.Advance(EnginePolicy::kMemorySettles);

  EXPECT_THAT(actions.Take(), ElementsAre("end 0", "check 0"));
}

struct Budget {
  const char* name;
  std::optional<std::uint64_t> fresh;        // what the view's process held at its start
  std::optional<std::uint64_t> after_probe;  // and a moment after it answered the probe
  bool replaced;
};

void PrintTo(const Budget& budget, std::ostream* out) { *out << budget.name; }

class MemoryBudgetTest : public EnginePolicyTest, public testing::WithParamInterface<Budget> {};

TEST_P(MemoryBudgetTest, ReplacesAWaitingProcessOnlyWhenItIsKnownToBeOverItsBudget) {
  actions.memory = {GetParam().fresh, kFresh};
  WalkUnderWay();
  policy.Visit("b");
  PageLoads(1);
  (void)actions.Take();

  actions.memory[0] = GetParam().after_probe;
  EmptyPageLoads(0);
  clock.Advance(EnginePolicy::kMemorySettles);

  EXPECT_EQ(!actions.Take().empty(), GetParam().replaced);
  EXPECT_EQ(policy.ProcessState(0), GetParam().replaced ? platform::PageProcessTurns::State::Checking
                                                        : platform::PageProcessTurns::State::Waiting);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemoryBudgetTest,
    testing::Values(Budget{"over_the_budget", kFresh, kOverTheBudget, true},
                    Budget{"at_the_budget", kFresh, kFresh + EnginePolicy::kMemoryMargin, false},
                    Budget{"less_than_when_fresh", kFresh, kFresh / 2, false},
                    Budget{"not_known_at_its_start", std::nullopt, kOverTheBudget, false},
                    Budget{"not_known_after_the_probe", kFresh, std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Both page processes frozen: the visit's request is taken by neither. It goes to the process
// that replaces the one left as soon as that one waits, and the visit after goes out as ever.
TEST_F(EnginePolicyTest, AVisitNeitherProcessTakesIsRequestedInTheNewOne) {
  WalkUnderWay();
  policy.Visit("b");
  EXPECT_THAT(actions.Take(), ElementsAre("show 1", "load 1 b", "empty 0"));

  clock.Advance(EnginePolicy::kProbeAtMost);
  EXPECT_THAT(actions.Take(), ElementsAre("end 0", "check 0"));
  CheckPasses(0);
  EmptyPageLoads(0);
  EXPECT_THAT(actions.Take(), ElementsAre("empty 0", "show 0", "load 0 b", "empty 1"));
  PageLoads(0);

  clock.Advance(EnginePolicy::kProbeAtMost);
  CheckPasses(1);
  EmptyPageLoads(1);
  policy.Visit("c");
  EXPECT_THAT(actions.Take(), ElementsAre("end 1", "check 1", "empty 1", "show 1", "load 1 c", "empty 0"));
}

TEST_F(EnginePolicyTest, AVisitTheShownProcessDoesNotTakeGoesToTheViewThatWaits) {
  WalkUnderWay();
  policy.Visit("b");
  EmptyPageLoads(0);  // the view left answered its probe
  EXPECT_THAT(actions.Take(), ElementsAre("show 1", "load 1 b", "empty 0"));

  clock.Advance(EnginePolicy::kProbeAtMost - 1ms);
  EXPECT_THAT(actions.Take(), IsEmpty());
  clock.Advance(1ms);
  EXPECT_THAT(actions.Take(), ElementsAre("show 0", "load 0 b", "empty 1"));
}

// The process waiting for the next visit crashed just before the step, and WebKit tells so
// only once the request has gone to it: the view the visit left takes it back as soon as its
// process has shown the empty page, rather than the request waiting for a new process's
// check and start.
TEST_F(EnginePolicyTest, AVisitLostWithAProcessThatEndedJustBeforeTheStepGoesToTheViewLeft) {
  WalkUnderWay();
  policy.Visit("b");
  policy.ProcessEnded(1, EnginePolicy::ProcessEnd::Crashed);
  clock.Advance(0ms);
  EXPECT_THAT(actions.Take(), ElementsAre("show 1", "load 1 b", "empty 0", "check 1"));
  EXPECT_THAT(actions.Told(), HasSubstr("the web page's process crashed; b is sent again"));

  EmptyPageLoads(0);
  EXPECT_THAT(actions.Take(), ElementsAre("show 0", "load 0 b"));
  CheckPasses(1);
  EXPECT_THAT(actions.Take(), ElementsAre("empty 1")) << "the new process becomes the one waiting";
}

TEST_F(EnginePolicyTest, TheNetworkProcessIsAskedFromAStepUntilItsPageHasComeAndWhileAPageFloodsIt) {
  WalkUnderWay();
  policy.Visit("b");
  EXPECT_TRUE(policy.NetworkAnswersMatter());
  policy.LoadStarted(1);
  EXPECT_TRUE(policy.NetworkAnswersMatter());
  policy.LoadCommitted(1);
  EXPECT_FALSE(policy.NetworkAnswersMatter()) << "the page has come and waits";

  const int wakes = actions.NetworkWakes();
  Floods(1);
  EXPECT_TRUE(policy.NetworkAnswersMatter());
  EXPECT_EQ(actions.NetworkWakes(), wakes + 1) << "woken once, as the flood begins";
  clock.Advance(1250ms);
  EXPECT_FALSE(policy.NetworkAnswersMatter()) << "a second after the flood";
}

// A network process held at the step goes together with the page process of the page left,
// whose loads it holds; the visit then goes to a new network process.
TEST_F(EnginePolicyTest, ANetworkProcessHeldAtTheStepIsStoppedBeforeTheVisitIsSent) {
  WalkUnderWay();
  actions.network_held = true;
  policy.Visit("b");
  clock.Advance(0ms);
  EXPECT_THAT(actions.Take(), ElementsAre("show 1", "end 0", "stop network", "check 0"));
  policy.NetworkProcessStarted();  // the next one has answered

  EXPECT_THAT(actions.Take(), ElementsAre("load 1 b"));
  EXPECT_EQ(
      actions.Told(),
      "Project1: the browser's network process was slow to answer, as when a page buries it in requests, "
      "and was stopped; WebKit starts a new one.\n");
}

// Held after the step, with the visit's page not come: the shown page lets go of its loads,
// the process is stopped, and the visit is sent again to the new one.
TEST_F(EnginePolicyTest, ANetworkProcessHeldAfterTheStepIsStoppedOnceTheShownPageLetsGo) {
  WalkUnderWay();
  policy.Visit("b");
  EmptyPageLoads(0);
  policy.LoadStarted(1);
  EXPECT_THAT(actions.Take(), ElementsAre("show 1", "load 1 b", "empty 0"));
  actions.network_held = true;

  clock.Advance(1s);
  EXPECT_THAT(actions.Take(), ElementsAre("quiet 1"));
  EXPECT_FALSE(policy.LoadFailed(1, false)) << "the load stopped for the network process's stop";
  clock.Advance(0ms);
  EXPECT_THAT(actions.Take(), IsEmpty()) << "sent to the process being stopped";
  policy.NetworkProcessStopped(true);
  EXPECT_THAT(actions.Take(), IsEmpty()) << "sent before the new process answered";
  clock.Advance(1s);  // its first answer is not waited for longer
  EXPECT_THAT(actions.Take(), ElementsAre("load 1 b"));
  EXPECT_THAT(actions.Told(), HasSubstr("network process was slow to answer"));
}

TEST_F(EnginePolicyTest, ThePageShownFloodingAHeldNetworkProcessIsStilledAndTheProcessStopped) {
  WalkUnderWay();
  policy.Visit("b");
  PageLoads(1);
  (void)actions.Take();
  policy.NetworkProcessMayBeBuried();
  EXPECT_THAT(actions.Take(), IsEmpty()) << "an ordinary page is left to the step";

  Floods(1);
  policy.NetworkProcessMayBeBuried();

  EXPECT_THAT(actions.Take(), ElementsAre("still 1", "quiet 1"));
  EXPECT_THAT(actions.Told(),
              HasSubstr("the page shown, b, sends the browser's network process more requests"));
}

TEST_F(EnginePolicyTest, WhatTheViewLeftDoesReachesNeitherTheControlNorTheVisit) {
  WalkUnderWay();
  policy.Visit("b");
  const auto progress = actions.Progress();

  policy.Progress(0, 50);
  policy.LoadStarted(0);
  policy.LoadCommitted(0);
  policy.LoadFinished(0, true);  // the end of the page left, cut short by the empty page

  EXPECT_EQ(actions.Progress(), progress);
  EXPECT_EQ(policy.VisitState(), platform::VisitLife::State::Sent);
}

}  // namespace
}  // namespace webkit_tests
