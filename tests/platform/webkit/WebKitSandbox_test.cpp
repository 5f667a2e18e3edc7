// The trial of the page sandbox: its verdict from the trial's exit and what it said, and
// that it runs beside the caller, which waits only when it asks for the verdict.
#include "platform/webkit/WebKitSandbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace webkit_tests {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct TrialCase {
  const char* what;
  std::vector<std::string> command;
  std::optional<std::string> verdict;
  bool whole = true;  // false: the verdict starts so, and the system's words follow
};

class SandboxTrialVerdictTest : public testing::TestWithParam<TrialCase> {};

TEST_P(SandboxTrialVerdictTest, ComesFromTheTrialsExitAndWords) {
  const TrialCase& expected = GetParam();
  platform::SandboxTrial trial(expected.command);

  const std::optional<std::string> verdict = trial.Verdict();
  if (expected.whole) {
    EXPECT_EQ(verdict, expected.verdict);
  } else {
    ASSERT_TRUE(verdict.has_value());
    EXPECT_TRUE(verdict->starts_with(*expected.verdict)) << *verdict;
    EXPECT_GT(verdict->size(), expected.verdict->size()) << *verdict;
  }
  EXPECT_EQ(trial.Verdict(), verdict) << "asked again";
}

INSTANTIATE_TEST_SUITE_P(
    Trials, SandboxTrialVerdictTest,
    testing::Values(TrialCase{"ran", {"/bin/true"}, std::nullopt},
                    TrialCase{"ran and talked", {"/bin/sh", "-c", "echo uwaga >&2"}, std::nullopt},
                    TrialCase{
                        "failed saying why",
                        {"/bin/sh", "-c", "echo 'bwrap: No permissions to create new namespace' >&2; exit 1"},
                        "a trial sandbox failed: bwrap: No permissions to create new namespace"},
                    TrialCase{"failed silently", {"/bin/sh", "-c", "exit 3"}, "a trial sandbox failed"},
                    TrialCase{"killed", {"/bin/sh", "-c", "kill -9 $$"}, "a trial sandbox failed"},
                    TrialCase{"missing", {"/nonexistent/bwrap"}, "bwrap could not be run: ", false}),
    [](const testing::TestParamInfo<TrialCase>& info) {
      std::string name = info.param.what;
      for (char& c : name) {
        c = c == ' ' ? '_' : c;
      }
      return name;
    });

TEST(SandboxTrialTest, RunsBesideTheCallerUntilTheVerdictIsAskedFor) {
  const auto start = Clock::now();
  platform::SandboxTrial trial({"/bin/sh", "-c", "sleep 0.4; echo za wolno >&2; exit 1"});
  const auto started = Clock::now() - start;

  const auto verdict = trial.Verdict();
  const auto decided = Clock::now() - start;

  EXPECT_LT(started, 200ms) << "the trial held its starter up";
  EXPECT_GE(decided, 400ms) << "the verdict did not wait for the trial";
  EXPECT_EQ(verdict, "a trial sandbox failed: za wolno");
}

}  // namespace
}  // namespace webkit_tests
