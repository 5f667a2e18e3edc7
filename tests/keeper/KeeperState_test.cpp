// The keeper's decisions, event by event, on a clock the test sets: when the walk starts
// again, when it cannot go on, what status the program ends with, and when the position is
// stored.
#include "keeper/KeeperState.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace {

using keeper::Action;
using keeper::Decision;
using keeper::GiveUpReason;
using keeper::KeeperClock;
using keeper::KeeperState;
using keeper::Phase;
using std::chrono::milliseconds;

const platform::WalkReport kAtLink3{3, 9, false, {192, 114, 864, 520}};
const platform::WalkReport kAtLink4{4, 9, true, {192, 114, 864, 520}};

// One thing that happens to the keeper, at a time in milliseconds from the start.
struct Happening {
  enum Kind { kStep, kFatal, kClosed, kSignal, kExited, kKilled } kind;
  int value = 0;  // the signal, the exit status or the closed window's code
  int at_ms = 0;
  platform::WalkReport step = kAtLink3;
};

Happening Step(int at_ms, platform::WalkReport report = kAtLink3) {
  return {Happening::kStep, 0, at_ms, report};
}
Happening Killed(int signal, int at_ms) { return {Happening::kKilled, signal, at_ms}; }
Happening Exited(int status) { return {Happening::kExited, status}; }
Happening Session(int signal) { return {Happening::kSignal, signal}; }
Happening Closed(int code) { return {Happening::kClosed, code}; }
Happening Fatal() { return {Happening::kFatal}; }

Decision Feed(KeeperState& state, const Happening& h) {
  const auto now = KeeperClock::time_point(milliseconds(h.at_ms));
  switch (h.kind) {
    case Happening::kStep:
      return state.OnRecord(h.step, now);
    case Happening::kFatal:
      return state.OnRecord(keeper::FatalError{"readPIDFromPeer: short read"}, now);
    case Happening::kClosed:
      return state.OnRecord(keeper::WindowClosed{h.value}, now);
    case Happening::kSignal:
      return state.OnSessionSignal(h.value);
    case Happening::kExited:
      return state.OnExited(h.value);
    case Happening::kKilled:
      return state.OnKilled(h.value, now);
  }
  return {};
}

Decision Do(Action act, int value = 0, bool store = false,
            GiveUpReason reason = GiveUpReason::kBeforeFirstPage) {
  Decision d;
  d.Act = act;
  d.Value = value;
  d.Store = store;
  d.Reason = reason;
  return d;
}

struct Case {
  const char* name;
  std::vector<Happening> happenings;
  Decision last;  // what the last happening decides (Fatal left out: checked apart)
  Phase phase;    // where the keeper is then
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

}  // namespace

namespace keeper {
void PrintTo(const Decision& d, std::ostream* out) {
  *out << "{act " << static_cast<int>(d.Act) << ", value " << d.Value << ", store " << d.Store << ", reason "
       << static_cast<int>(d.Reason) << "}";
}
}  // namespace keeper

namespace {

class KeeperDecisions : public ::testing::TestWithParam<Case> {};

TEST_P(KeeperDecisions, DecideAsTheTableSays) {
  KeeperState state;
  Decision last;
  for (const Happening& h : GetParam().happenings) {
    last = Feed(state, h);
  }
  last.Fatal.clear();
  EXPECT_EQ(last, GetParam().last);
  EXPECT_EQ(state.CurrentPhase(), GetParam().phase);
}

constexpr int kAgainMs = std::chrono::milliseconds(keeper::kAtOnce).count();

INSTANTIATE_TEST_SUITE_P(
    Cases, KeeperDecisions,
    ::testing::Values(
        Case{"a_step_decides_nothing", {Step(100)}, Do(Action::kNone), Phase::kWalking},
        Case{"a_death_after_a_page_restarts_and_stores",
             {Step(100), Killed(SIGSEGV, 5000)},
             Do(Action::kRestart, 0, true),
             Phase::kRestarted},
        Case{"a_death_before_the_first_page_gives_up",
             {Killed(SIGTRAP, 300)},
             Do(Action::kGiveUp),
             Phase::kTellingWhy},
        Case{"a_restarted_process_dying_before_its_page_gives_up_storing_nothing_new",
             {Step(100), Killed(SIGABRT, 5000), Killed(SIGABRT, 6000)},
             Do(Action::kGiveUp, 0, false, GiveUpReason::kAgainAtOnce),
             Phase::kTellingWhy},
        Case{"a_restarted_process_dying_just_after_its_page_gives_up_and_stores",
             {Step(100), Killed(SIGABRT, 5000), Step(6000, kAtLink4), Killed(SIGABRT, 6000 + kAgainMs - 1)},
             Do(Action::kGiveUp, 0, true, GiveUpReason::kAgainAtOnce),
             Phase::kTellingWhy},
        Case{"a_restarted_process_dying_later_restarts_again",
             {Step(100), Killed(SIGABRT, 5000), Step(6000, kAtLink4), Killed(SIGKILL, 6000 + kAgainMs)},
             Do(Action::kRestart, 0, true),
             Phase::kRestarted},
        Case{"the_at_once_span_counts_from_the_restarted_process_first_page",
             {Step(100), Killed(SIGABRT, 5000), Step(6000), Step(11000, kAtLink4),
              Killed(SIGKILL, 6000 + kAgainMs)},
             Do(Action::kRestart, 0, true),
             Phase::kRestarted},
        Case{"an_exit_passes_its_status_on", {Step(100), Exited(1)}, Do(Action::kExit, 1), Phase::kDone},
        Case{"an_exit_before_the_first_page_passes_its_status_on",
             {Exited(1)},
             Do(Action::kExit, 1),
             Phase::kDone},
        Case{"an_exit_after_a_restart_passes_its_status_on",
             {Step(100), Killed(SIGKILL, 5000), Exited(0)},
             Do(Action::kExit, 0),
             Phase::kDone},
        Case{"a_session_signal_is_passed_on",
             {Step(100), Session(SIGHUP)},
             Do(Action::kPassOnSignal, SIGHUP),
             Phase::kEnding},
        Case{"a_session_signal_before_the_first_page_is_passed_on",
             {Session(SIGINT)},
             Do(Action::kPassOnSignal, SIGINT),
             Phase::kEnding},
        Case{"a_second_session_signal_is_passed_on_too",
             {Step(100), Session(SIGTERM), Session(SIGTERM)},
             Do(Action::kPassOnSignal, SIGTERM),
             Phase::kEnding},
        Case{"the_session_end_status_is_the_window_process_own",
             {Step(100), Session(SIGTERM), Exited(1)},
             Do(Action::kExit, 1),
             Phase::kDone},
        Case{"a_death_while_the_session_ends_stores_and_ends_with_0",
             {Step(100), Session(SIGTERM), Killed(SIGSEGV, 200)},
             Do(Action::kExit, 0, true),
             Phase::kDone},
        Case{"a_step_while_the_session_ends_is_stored_at_a_death",
             {Session(SIGTERM), Step(100), Killed(SIGSEGV, 200)},
             Do(Action::kExit, 0, true),
             Phase::kDone},
        Case{"a_death_while_the_session_ends_before_a_page_stores_nothing",
             {Session(SIGTERM), Killed(SIGSEGV, 200)},
             Do(Action::kExit, 0),
             Phase::kDone},
        Case{"a_death_after_the_window_closed_ends_with_its_code",
             {Step(100), Closed(1), Killed(SIGSEGV, 300)},
             Do(Action::kExit, 1),
             Phase::kDone},
        Case{"a_session_signal_after_the_window_closed_is_passed_on",
             {Step(100), Closed(0), Session(SIGTERM)},
             Do(Action::kPassOnSignal, SIGTERM),
             Phase::kClosed},
        Case{"the_box_that_tells_why_ends_the_program_with_1",
             {Killed(SIGTRAP, 300), Exited(0)},
             Do(Action::kExit, 1),
             Phase::kDone},
        Case{"the_box_killed_by_a_passed_on_signal_ends_the_program_with_1",
             {Killed(SIGTRAP, 300), Session(SIGTERM), Killed(SIGTERM, 400)},
             Do(Action::kExit, 1),
             Phase::kDone},
        Case{"a_fatal_error_decides_nothing", {Step(100), Fatal()}, Do(Action::kNone), Phase::kWalking}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(KeeperState, TheRestartGoesOnFromTheLastStepToldOfAnyProcess) {
  KeeperState state;
  Feed(state, Step(100, kAtLink3));
  Feed(state, Step(200, kAtLink4));
  Feed(state, Killed(SIGKILL, 300));
  ASSERT_TRUE(state.LastReport().has_value());
  EXPECT_EQ(*state.LastReport(), kAtLink4);
  Feed(state, Killed(SIGKILL, 400));  // the restarted one told nothing
  EXPECT_EQ(*state.LastReport(), kAtLink4);
}

TEST(KeeperState, TheFatalErrorGoesWithTheDeathOfTheProcessThatSentIt) {
  KeeperState state;
  Feed(state, Step(100));
  Feed(state, Fatal());
  const Decision restart = Feed(state, Killed(SIGTRAP, 200));
  EXPECT_EQ(restart.Fatal, "readPIDFromPeer: short read");
  Feed(state, Step(300));
  const Decision give_up = Feed(state, Killed(SIGSEGV, 400));
  EXPECT_EQ(give_up.Act, Action::kGiveUp);
  EXPECT_EQ(give_up.Fatal, "") << "the new process sent none";
}

TEST(KeeperState, APositionIsStoredOnceUntilANewStep) {
  KeeperState state;
  Feed(state, Step(100));
  EXPECT_TRUE(Feed(state, Killed(SIGKILL, 200)).Store);
  Feed(state, Step(300, kAtLink4));
  EXPECT_TRUE(Feed(state, Killed(SIGKILL, 300 + kAgainMs)).Store);
  EXPECT_FALSE(Feed(state, Killed(SIGKILL, 400 + kAgainMs)).Store) << "nothing new since the last store";
}

}  // namespace
