// How often a lost load is sent again, on a clock the test drives.

#include "platform/webkit/LoadRetries.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace webkit_tests {
namespace {

using namespace std::chrono_literals;
using platform::LoadRetries;
using Cause = LoadRetries::Cause;

// The tests only add to this instant, so what counts is each loss's distance from it, not its own
// value.
const platform::Clock::Instant kStep{100h};

// The answers to the losses, in order, all soon after the step.
std::vector<bool> Answers(const std::vector<Cause>& losses) {
  // One object takes the whole list, so tries spent on earlier losses count against later ones; a
  // new one for each call keeps the cases apart.
  LoadRetries retries;
  retries.Begin(kStep);
  std::vector<bool> answers;
  for (const auto cause : losses) {
    // The 100 ms must stay below kWindow, or a refusal would come from the time and not from the
    // tries used up.
    answers.push_back(retries.Again(cause, kStep + 100ms));
  }
  return answers;
}

TEST(LoadRetriesTest, EachCauseHasItsTriesAndTheTriesOfAVisitCountTogether) {
  struct Case {
    const char* name;
    std::vector<Cause> losses;
    std::vector<bool> again;
  };
  // The answers fit one shared count with a limit for each cause, 1 for an ended process and 3 for
  // the others. In the last case the count goes 0, 1, 2, 3: the ended process passes at 0, the
  // next two at 1 and 2, and the last cancel is refused at 3.
  const std::vector<Case> cases{
      {"cancels on their own: three more tries",
       {Cause::CancelledOnItsOwn, Cause::CancelledOnItsOwn, Cause::CancelledOnItsOwn,
        Cause::CancelledOnItsOwn},
       {true, true, true, false}},
      {"stops of the network process: three more tries",
       {Cause::NetworkProcessStopped, Cause::NetworkProcessStopped, Cause::NetworkProcessStopped,
        Cause::NetworkProcessStopped},
       {true, true, true, false}},
      {"an ended process: one more try", {Cause::ProcessEnded, Cause::ProcessEnded}, {true, false}},
      {"an ended process after a cancel: none",
       {Cause::CancelledOnItsOwn, Cause::ProcessEnded},
       {true, false}},
      {"a cancel after an ended process: two more",
       {Cause::ProcessEnded, Cause::CancelledOnItsOwn, Cause::NetworkProcessStopped,
        Cause::CancelledOnItsOwn},
       {true, true, true, false}},
  };
  for (const auto& [name, losses, again] : cases) {
    EXPECT_EQ(Answers(losses), again) << name;
  }
}

TEST(LoadRetriesTest, ALossLongAfterTheStepIsNotSentAgain) {
  LoadRetries retries;
  retries.Begin(kStep);
  // The window excludes its end: a first loss exactly kWindow after the step is refused, one 1 ms
  // earlier is granted.
  EXPECT_FALSE(retries.Again(Cause::CancelledOnItsOwn, kStep + LoadRetries::kWindow));
  EXPECT_TRUE(retries.Again(Cause::CancelledOnItsOwn, kStep + LoadRetries::kWindow - 1ms));
}

TEST(LoadRetriesTest, ANewVisitHasAllItsTriesAgain) {
  LoadRetries retries;
  retries.Begin(kStep);
  ASSERT_TRUE(retries.Again(Cause::ProcessEnded, kStep));
  // This refusal shows the single try is spent; without it the last check would prove nothing
  // about Begin.
  ASSERT_FALSE(retries.Again(Cause::ProcessEnded, kStep));

  retries.Begin(kStep + 20s);

  EXPECT_TRUE(retries.Again(Cause::ProcessEnded, kStep + 20s));
}

}  // namespace
}  // namespace webkit_tests
