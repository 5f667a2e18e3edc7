// The trial of the page sandbox: its verdict from the trial's exit and what it said, and
// that it runs beside the caller, which waits only when it asks for the verdict.
#include "platform/webkit/WebKitSandbox.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gtk_support/MainLoop.h"

namespace webkit_tests {
namespace {

struct TrialCase {
  const char* what;
  std::vector<std::string> command;
  std::optional<std::string> verdict;
  bool whole = true;  // false: the verdict starts so, and the system's words follow
};

// What a trial with a command of the test's says: only the sandbox's own verdicts.
std::optional<std::string> WhyOf(const std::optional<platform::LaunchProblem>& verdict) {
  if (!verdict) {
    return std::nullopt;
  }
  EXPECT_EQ(verdict->cause, platform::LaunchCause::Sandbox) << verdict->why;
  return verdict->why;
}

class SandboxTrialVerdictTest : public testing::TestWithParam<TrialCase> {};

TEST_P(SandboxTrialVerdictTest, ComesFromTheTrialsExitAndWords) {
  const TrialCase& expected = GetParam();
  platform::SandboxTrial trial(expected.command);

  const std::optional<std::string> verdict = WhyOf(trial.Verdict());
  if (expected.whole) {
    EXPECT_EQ(verdict, expected.verdict);
  } else {
    ASSERT_TRUE(verdict.has_value());
    EXPECT_TRUE(verdict->starts_with(*expected.verdict)) << *verdict;
    EXPECT_GT(verdict->size(), expected.verdict->size()) << *verdict;
  }
  EXPECT_EQ(WhyOf(trial.Verdict()), verdict) << "asked again";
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

constexpr auto kPatience = std::chrono::seconds(10);

// A trial that ends with a word once `go` exists.
std::vector<std::string> TrialWaitingFor(const std::filesystem::path& go) {
  return {"/bin/sh", "-c",
          "i=0; while [ $i -lt 200 ]; do"
          "  if [ -e '" +
              go.string() +
              "' ]; then echo koniec >&2; exit 1; fi;"
              "  sleep 0.05; i=$((i + 1));"
              "done; echo nie doczekała się >&2; exit 1"};
}

std::filesystem::path GoFile(const char* name) {
  auto go = std::filesystem::temp_directory_path() / (name + std::to_string(getpid()));
  std::filesystem::remove(go);
  return go;
}

// The trial waits for a word from the test, given only once the trial's start has
// returned: a start that waited for the trial would see it give up instead, and a verdict
// that did not wait for it would miss what it said after the word.
TEST(SandboxTrialTest, RunsBesideTheCallerUntilTheVerdictIsAskedFor) {
  const auto go = GoFile("sandbox-trial-go-");
  platform::SandboxTrial trial(TrialWaitingFor(go));
  std::ofstream{go};

  const auto verdict = WhyOf(trial.Verdict());
  std::filesystem::remove(go);

  EXPECT_EQ(verdict, "a trial sandbox failed: koniec");
}

// What the end's callback saw of the trial when it ran.
struct Told {
  bool told = false;
  bool ended = false;
  std::optional<std::string> verdict;
};

// The callback runs from the main loop only once the trial has ended, with its verdict
// ready, and the trial may be destroyed inside it, as a caller done with it does.
TEST(SandboxTrialEndTest, IsToldFromTheMainLoopWithTheVerdictReady) {
  const auto go = GoFile("sandbox-trial-end-");
  auto trial = std::make_unique<platform::SandboxTrial>(TrialWaitingFor(go));
  Told seen;
  trial->OnEnd([&] {
    seen = {true, trial->Ended(), WhyOf(trial->Verdict())};
    trial.reset();
  });

  gtk_test_support::RunLoopFor(std::chrono::milliseconds(200));
  EXPECT_FALSE(seen.told) << "before the trial ended";
  std::ofstream{go};
  const bool told = gtk_test_support::RunLoopUntil([&] { return seen.told; }, kPatience);
  std::filesystem::remove(go);

  ASSERT_TRUE(told);
  EXPECT_TRUE(seen.ended);
  EXPECT_EQ(seen.verdict, "a trial sandbox failed: koniec");
  EXPECT_EQ(trial, nullptr);
}

// A trial that could not run has its verdict at once; it is told from the loop all the
// same, not from inside the call that asks for it.
TEST(SandboxTrialEndTest, IsToldFromTheLoopWhenTheVerdictCameAtOnce) {
  platform::SandboxTrial trial({"/nonexistent/bwrap"});
  Told seen;
  trial.OnEnd([&] { seen = {true, trial.Ended(), WhyOf(trial.Verdict())}; });

  EXPECT_FALSE(seen.told) << "inside OnEnd";
  ASSERT_TRUE(gtk_test_support::RunLoopUntil([&] { return seen.told; }, kPatience));
  EXPECT_TRUE(seen.ended);
  ASSERT_TRUE(seen.verdict.has_value());
  EXPECT_TRUE(seen.verdict->starts_with("bwrap could not be run: ")) << *seen.verdict;
}

// A caller that waits for the verdict while the end is watched collects the trial itself;
// the callback still comes, once, from the loop.
TEST(SandboxTrialEndTest, IsToldOnceWhenTheVerdictWasWaitedFor) {
  int told = 0;
  platform::SandboxTrial trial({"/bin/sh", "-c", "sleep 0.1; echo nie >&2; exit 2"});
  trial.OnEnd([&] { ++told; });

  EXPECT_EQ(WhyOf(trial.Verdict()), "a trial sandbox failed: nie");
  EXPECT_EQ(told, 0) << "inside Verdict";
  EXPECT_TRUE(gtk_test_support::RunLoopUntil([&] { return told > 0; }, kPatience));
  gtk_test_support::RunLoopFor(std::chrono::milliseconds(100));
  EXPECT_EQ(told, 1);
  EXPECT_EQ(WhyOf(trial.Verdict()), "a trial sandbox failed: nie");
}

// What /proc/self/mountinfo shows: a mount at "/" on a machine or in a container or a root
// entered with pivot_root; none in a chroot, which sees only the mounts below its folder.
struct MountsCase {
  const char* what;
  const char* mountinfo;
  bool chroot;
};

class MountsTest : public testing::TestWithParam<MountsCase> {};

TEST_P(MountsTest, ShowAChrootWhenNoMountIsAtTheRoot) {
  EXPECT_EQ(platform::MountsShowAChroot(GetParam().mountinfo), GetParam().chroot);
}

INSTANTIATE_TEST_SUITE_P(
    Roots, MountsTest,
    testing::Values(
        MountsCase{"machine",
                   "22 1 0:21 / /sys rw,nosuid shared:7 - sysfs sysfs rw\n"
                   "1 0 254:1 / / rw,relatime shared:1 - ext4 /dev/vda1 rw\n"
                   "25 22 0:6 / /sys/kernel/security rw shared:8 - securityfs securityfs rw\n",
                   false},
        MountsCase{"pivot_root",
                   "812 811 254:1 /var/tmp/fresh /  rw,relatime - ext4 /dev/vda1 rw\n"
                   "813 812 0:58 / /proc rw - proc proc rw\n",
                   false},
        MountsCase{"chroot",
                   "813 812 0:58 / /proc rw - proc proc rw\n814 812 0:5 / /dev rw - devtmpfs udev rw\n",
                   true},
        MountsCase{"no /proc", "", true},
        MountsCase{"a mount named like the root's field", "30 1 0:30 / /srv rw - tmpfs / rw\n", true}),
    [](const testing::TestParamInfo<MountsCase>& info) {
      std::string name = info.param.what;
      for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      }
      return name;
    });

TEST(ThisProcessMounts, ShowNoChroot) {
  std::ifstream file("/proc/self/mountinfo");
  const std::string mountinfo{std::istreambuf_iterator<char>(file), {}};
  EXPECT_FALSE(platform::MountsShowAChroot(mountinfo)) << mountinfo;
}

// In a chroot no sysctl or container option helps: the message says what does.
TEST(SandboxFailureMessageTest, NamesTheRemedyForTheCause) {
  const auto in_chroot =
      platform::SandboxFailureMessage("bwrap: No permissions to create new namespace", true);
  const auto elsewhere =
      platform::SandboxFailureMessage("bwrap: No permissions to create new namespace", false);

  EXPECT_NE(in_chroot.find("chroot"), std::string::npos) << in_chroot;
  EXPECT_NE(in_chroot.find("pivot_root"), std::string::npos) << in_chroot;
  EXPECT_EQ(in_chroot.find("sysctl kernel"), std::string::npos) << in_chroot;
  EXPECT_NE(elsewhere.find("sysctl kernel.apparmor_restrict_unprivileged_userns=0"), std::string::npos)
      << elsewhere;
  EXPECT_EQ(elsewhere.find("chroot"), std::string::npos) << elsewhere;
  for (const auto& message : {in_chroot, elsewhere}) {
    EXPECT_NE(message.find("could not start: bwrap: No permissions"), std::string::npos) << message;
    EXPECT_NE(message.find("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace webkit_tests
