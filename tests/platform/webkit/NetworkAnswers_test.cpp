// When the network process's answers say it may be buried, and when a step stops it, on a
// clock the test drives.

#include "platform/webkit/NetworkAnswers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace webkit_tests {
namespace {

using namespace std::chrono_literals;
using platform::NetworkAnswers;

const NetworkAnswers::Clock::time_point kStart = NetworkAnswers::Clock::time_point{} + 100h;

// The answers a process gave, each after waiting so long, and the question now waiting.
struct History {
  const char* name;
  std::vector<std::chrono::milliseconds> answers;
  std::chrono::milliseconds waiting;
  bool may_be_buried;
  bool stopped_at_a_step;          // with no page flooding it
  bool stopped_at_a_flooded_step;  // with a page flooding it
};

void PrintTo(const History& history, std::ostream* out) { *out << history.name; }

class NetworkAnswersTest : public testing::TestWithParam<History> {};

// Steps here stop a question waiting a second.
TEST_P(NetworkAnswersTest, TellWhatTheProcessMayBe) {
  NetworkAnswers answers;
  auto now = kStart;
  for (const auto waited : GetParam().answers) {
    answers.Asked(now);
    now += waited;
    answers.Answered(now);
    now += 250ms - std::min(waited, 250ms);  // the next question at the next tick
  }
  answers.Asked(now);
  now += GetParam().waiting;

  EXPECT_EQ(answers.MayBeBuried(now), GetParam().may_be_buried);
  EXPECT_EQ(answers.StopAtAStep(1s, false, now), GetParam().stopped_at_a_step);
  EXPECT_EQ(answers.StopAtAStep(1s, true, now), GetParam().stopped_at_a_flooded_step);
}

INSTANTIATE_TEST_SUITE_P(
    Histories, NetworkAnswersTest,
    testing::Values(History{"healthy", {5ms, 3ms, 8ms}, 2ms, false, false, false},
                    History{"slow_on_a_busy_machine", {300ms, 450ms, 499ms}, 400ms, false, false, false},
                    History{"late_twice_running", {5ms, 600ms, 700ms}, 100ms, true, false, true},
                    History{"late_once_then_on_time", {600ms, 10ms, 700ms}, 100ms, false, false, false},
                    History{"held_short_of_a_second", {5ms}, 999ms, false, false, false},
                    History{"held_a_second", {5ms}, 1000ms, true, true, true},
                    History{"never_answered", {}, 5s, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NetworkAnswersStoppedTest, TheNextProcessMustAnswerFirstAndItsLateAnswersCountAnew) {
  NetworkAnswers answers;
  auto now = kStart;
  for (int late = 0; late < 2; ++late) {
    answers.Asked(now);
    now += 600ms;
    answers.Answered(now);
  }
  ASSERT_TRUE(answers.MayBeBuried(now));

  answers.ProcessStopped();
  answers.Asked(now);
  now += 5s;  // a new process starting slowly
  EXPECT_FALSE(answers.MayBeBuried(now));
  EXPECT_FALSE(answers.StopAtAStep(1s, true, now));

  answers.Answered(now);  // late, the first answer of the new one
  answers.Asked(now);
  now += 10ms;
  answers.Answered(now);
  EXPECT_FALSE(answers.MayBeBuried(now)) << "late answers of the stopped process count no more";
}

TEST(NetworkAnswersStoppedTest, AQuestionTakenBackIsNotWaitedFor) {
  NetworkAnswers answers;
  answers.Asked(kStart);
  answers.Answered(kStart + 5ms);
  answers.Asked(kStart + 250ms);
  answers.TakenBack();
  EXPECT_EQ(answers.Waited(kStart + 5s), std::nullopt);
  EXPECT_FALSE(answers.StopAtAStep(1s, false, kStart + 5s));
}

}  // namespace
}  // namespace webkit_tests
