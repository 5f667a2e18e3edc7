// The trial of the page sandbox: its verdict from the trial's exit and what it said, and
// that it runs beside the caller, which waits only when it asks for the verdict.
#include "platform/webkit/WebKitSandbox.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace webkit_tests {
namespace {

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

// The trial waits for a word from the test, given only once the trial's start has
// returned: a start that waited for the trial would see it give up instead, and a verdict
// that did not wait for it would miss what it said after the word.
TEST(SandboxTrialTest, RunsBesideTheCallerUntilTheVerdictIsAskedFor) {
  const auto go = std::filesystem::temp_directory_path() / ("sandbox-trial-go-" + std::to_string(getpid()));
  std::filesystem::remove(go);
  platform::SandboxTrial trial({"/bin/sh", "-c",
                                "i=0; while [ $i -lt 200 ]; do"
                                "  if [ -e '" +
                                    go.string() +
                                    "' ]; then echo za wolno >&2; exit 1; fi;"
                                    "  sleep 0.05; i=$((i + 1));"
                                    "done; echo nie doczekała się >&2; exit 1"});
  std::ofstream{go};

  const auto verdict = trial.Verdict();
  std::filesystem::remove(go);

  EXPECT_EQ(verdict, "a trial sandbox failed: za wolno");
}

}  // namespace
}  // namespace webkit_tests
