// The keeper's loop with real processes: stand-ins for the window's process that report
// steps, die by signals, end by themselves or wait for a passed-on signal. What each was
// started with, and the box's text, go to a log the test reads; the position goes to the
// linki.ini beside the test executable.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "keeper/Keeper.h"
#include "keeper/ReportRecord.h"
#include "keeper/ReportSender.h"
#include "keeper/SessionSignals.h"
#include "support/LinkListFile.h"

namespace {

using keeper::KeeperClock;
using keeper::WindowStart;
using platform::WalkReport;

const std::string kList = "[info]\nrazem=9\nostatni=2\n[linki]\n0=http://127.0.0.1/a\n";

// The 9 is the length of "ostatni=2", so only the position changes: ListAt(3) is kList with
// "ostatni=3".
std::string ListAt(int position) {
  std::string text = kList;
  return text.replace(text.find("ostatni=2"), 9, "ostatni=" + std::to_string(position));
}

// Indexes count from 0: next link 3 with last link 9 is told to the user as "link 4 of 10" and
// stored as "ostatni=3".
const WalkReport kAtLink3{3, 9, false, {40, 60, 700, 400}};
const WalkReport kAtLink9{9, 9, true, {40, 60, 700, 400}};

// What a stand-in does in its process; it never returns to the test framework.
using Script = std::function<void(const WindowStart&, const keeper::ReportSender&)>;

// Gives each test a fresh kList and an empty log. Scripts run in child processes, so a variable
// they change does not change in the test; what they did is seen through the log file, the list
// file, the exit status and the captured stderr.
class KeepTest : public ::testing::Test, protected testing_support::LinkListFile {
 protected:
  KeepTest() {
    ::sigprocmask(SIG_SETMASK, nullptr, &mask_before_);
    RemoveList();
    WriteList(kList);
  }
  ~KeepTest() override {
    // What the keeper left blocked and pending is taken before the mask is given back.
    sigset_t handled{};
    sigemptyset(&handled);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGCHLD}) {
      sigaddset(&handled, signal);
    }
    // With a zero timeout each call takes one pending signal or returns -1 at once, which ends the
    // loop. A SIGTERM left pending would end the test binary when unblocked.
    const timespec no_wait{};
    while (::sigtimedwait(&handled, nullptr, &no_wait) > 0) {
    }
    ::sigprocmask(SIG_SETMASK, &mask_before_, nullptr);
    RemoveList();
    std::filesystem::remove(log_);
  }
  KeepTest(const KeepTest&) = delete;
  KeepTest& operator=(const KeepTest&) = delete;
  KeepTest(KeepTest&&) = delete;
  KeepTest& operator=(KeepTest&&) = delete;

  // Runs the keeper over the scripts, one per window's process it starts, in order.
  int Keep(const std::vector<Script>& scripts) {
    const keeper::KeptProgram program{
        "Project1",
        [&](const WindowStart& start) {
          // Each start leaves one line in the log, so the line count is the index of the script: 0
          // lines for the first process, 1 for the restarted one. It must be read before this
          // start is logged.
          const std::size_t started = Logged().size();  // this process runs the next script
          Log("start " + (start.Resume != nullptr ? keeper::Encode(*start.Resume) : std::string("first")));
          // The sender gets a duplicate of the channel, so start.Channel itself is not handed
          // over.
          const keeper::ReportSender reports{
              platform::FileDescriptor(::fcntl(start.Channel, F_DUPFD_CLOEXEC, 0))};
          // A start the test did not plan for ends with 99, a status that no script uses.
          if (started < scripts.size()) {
            scripts[started](start, reports);
          }
          ::_exit(99);  // no script left
          return 0;
        },
        [&](const std::string& text) {
          Log("box " + text);
          ::_exit(0);
        },
        [&] { return now; }};
    ::testing::internal::CaptureStderr();
    const int status = keeper::Keep(signals, program);
    said = ::testing::internal::GetCapturedStderr();
    return status;
  }

  // The temporary stream is closed at the end of the statement, so the line is in the file before
  // the caller's _exit(), which would flush nothing.
  void Log(const std::string& line) const { std::ofstream(log_, std::ios::app) << line << "\n"; }
  // A log that was never written gives an empty list. A text with line breaks comes back as
  // several entries, blank ones included.
  [[nodiscard]] std::vector<std::string> Logged() const {
    std::vector<std::string> lines;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
    }
    return lines;
  }

  KeeperClock::time_point now{};  // a death always comes "at once" after a restart's page
  const keeper::SessionSignals signals;
  std::string said;

 private:
  sigset_t mask_before_{};
  // The path is built once, in the test process, so its children append to the same file although
  // their own pids differ.
  std::filesystem::path log_ =
      std::filesystem::temp_directory_path() / ("keep_test_" + std::to_string(::getpid()) + ".log");
};

// Dies by `signal` without leaving a core file.
[[noreturn]] void DieBy(int signal) {
  const rlimit no_core{0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
  // A blocked or ignored signal would not kill at raise(), so it is unblocked and given its
  // default action first. Status 98 would show that the process outlived it.
  sigset_t only{};
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
  ::_exit(98);
}

// Sends the keeper `signal` and waits, with it blocked, for the keeper to pass it on.
bool SendToKeeperAndWaitForIt(const WindowStart& start, int signal) {
  ::kill(start.Keeper, signal);
  // sigtimedwait() takes a signal reliably only while it is blocked, as the session signals are in
  // a window's process from its start. After 30 s without it the call fails and the result is
  // false, so a test cannot hang here.
  sigset_t only{};
  sigemptyset(&only);
  sigaddset(&only, signal);
  const timespec patience{30, 0};
  return ::sigtimedwait(&only, nullptr, &patience) == signal;
}

// The lambda copies the report and the signal, because it runs only after this function has
// returned.
Script StepThenDie(WalkReport report, int signal) {
  return [=](const WindowStart&, const keeper::ReportSender& reports) {
    reports.Send(report);
    DieBy(signal);
  };
}

// Sends an error but no step, so the keeper has no place in the walk to restart from.
Script Die(int signal) {
  return [=](const WindowStart&, const keeper::ReportSender& reports) {
    reports.Send(keeper::FatalError{"readPIDFromPeer: Unexpected short read from PID socket"});
    DieBy(signal);
  };
}

// Uses _exit() so that the child runs none of the exit handlers it shares with the test binary.
Script Exit(int status) {
  return [=](const WindowStart&, const keeper::ReportSender&) { ::_exit(status); };
}

// An exit, even with a status other than 0, is not a death: nothing is stored, said or restarted.
TEST_F(KeepTest, AWindowsProcessThatEndsByItselfEndsTheProgramWithItsStatus) {
  EXPECT_EQ(Keep({Exit(3)}), 3);
  EXPECT_EQ(Logged(), std::vector<std::string>({"start first"}));
  EXPECT_EQ(ReadList(), kList);
  EXPECT_EQ(said, "");
}

// The reported step is used three times: encoded for the second start, stored as position 3, and
// told as link 4 of 10.
TEST_F(KeepTest, ADeathAfterAStepStoresSaysSoAndGoesOnWhereTheWalkStood) {
  EXPECT_EQ(Keep({StepThenDie(kAtLink3, SIGSEGV), Exit(0)}), 0);
  EXPECT_EQ(Logged(), std::vector<std::string>({"start first", "start " + keeper::Encode(kAtLink3)}));
  EXPECT_EQ(ReadList(), ListAt(3));
  EXPECT_EQ(
      said,
      "Project1: the window's process ended on SIGSEGV (Segmentation fault); the walk goes on at link 4 of "
      "10.\n");
}

// From one report with next link 9 of last link 9, the file gets 0 while the second start still
// gets 9.
TEST_F(KeepTest, TheStoreKeepsTheCloseRuleAndTheRestartTheTrueNextLink) {
  EXPECT_EQ(Keep({StepThenDie(kAtLink9, SIGKILL), Exit(0)}), 0);
  EXPECT_EQ(ReadList(), ListAt(0)) << "the next link is the last: 0, as a close stores";
  EXPECT_EQ(Logged().at(1), "start " + keeper::Encode(kAtLink9)) << "the walk itself goes on at link 9";
}

TEST_F(KeepTest, ADeathBeforeTheFirstPageTellsWhyAndEndsWith1) {
  EXPECT_EQ(Keep({Die(SIGTRAP)}), 1);
  // The box's text has three lines, the middle one blank, so it fills three log entries after the
  // start.
  EXPECT_EQ(Logged(), std::vector<std::string>(
                          {"start first",
                           "box Program nie może pokazać stron: proces okna zakończył się błędem (sygnał "
                           "SIGTRAP), zanim pokazał pierwszą stronę.",
                           "", "Błąd: readPIDFromPeer: Unexpected short read from PID socket"}));
  EXPECT_EQ(ReadList(), kList);
  EXPECT_NE(said.find("after the error \"readPIDFromPeer: Unexpected short read from PID socket\" before the "
                      "first page; the walk cannot go on."),
            std::string::npos)
      << said;
}

// The second process does report a new step, 4, but `now` has not moved since the restart, so this
// death counts as "at once" and the box is shown instead of a third start.
TEST_F(KeepTest, ASecondDeathAtOnceAfterARestartTellsWhyAndEndsWith1) {
  EXPECT_EQ(Keep({StepThenDie(kAtLink3, SIGABRT), StepThenDie(WalkReport{4, 9, false, {}}, SIGABRT)}), 1);
  const auto logged = Logged();
  ASSERT_EQ(logged.size(), 3U);
  EXPECT_TRUE(logged[2].starts_with("box Program nie może iść dalej po liście")) << logged[2];
  EXPECT_EQ(ReadList(), ListAt(4)) << "the position of the moment is stored";
}

// The second start in the log shows that the restart uses the report held by the keeper, not the
// file.
TEST_F(KeepTest, AFailedStoreIsSaidAndTheWalkStillGoesOn) {
  RemoveList();
  std::filesystem::create_directory(linkstore::LinkListPath());  // no file can take its place
  EXPECT_EQ(Keep({StepThenDie(kAtLink3, SIGKILL), Exit(0)}), 0);
  EXPECT_EQ(Logged().size(), 2U);
  EXPECT_NE(said.find("Project1: Unable to write to " + linkstore::LinkListPath() + ".\n"), std::string::npos)
      << said;
}

// The script exits with 7 only if SIGHUP came back from the keeper, and with 97 otherwise, so the
// one status proves both the passing on and the handing back.
TEST_F(KeepTest, ASessionSignalIsPassedOnAndItsEndsStatusIsTheProgramsOwn) {
  const Script wait_for_it = [](const WindowStart& start, const keeper::ReportSender& reports) {
    reports.Send(kAtLink3);
    ::_exit(SendToKeeperAndWaitForIt(start, SIGHUP) ? 7 : 97);
  };
  EXPECT_EQ(Keep({wait_for_it}), 7);
  EXPECT_EQ(ReadList(), kList) << "the window's process stores at a session's end, not the keeper";
}

// Unlike an exit after the signal, a death leaves the storing to the keeper, which writes the
// reported position 3 but starts nothing again.
TEST_F(KeepTest, ADeathAfterAPassedOnSignalStoresAndEndsWith0) {
  const Script die_at_it = [](const WindowStart& start, const keeper::ReportSender& reports) {
    reports.Send(kAtLink3);
    SendToKeeperAndWaitForIt(start, SIGTERM);
    DieBy(SIGSEGV);
  };
  EXPECT_EQ(Keep({die_at_it}), 0);
  EXPECT_EQ(ReadList(), ListAt(3));
  EXPECT_EQ(Logged().size(), 1U) << "no restart";
}

// The code sent with WindowClosed, 1, becomes the program's status in place of the signal, and the
// reported position 3 is not stored.
TEST_F(KeepTest, ADeathOnceTheWindowHasClosedEndsWithItsCode) {
  const Script close_then_die = [](const WindowStart&, const keeper::ReportSender& reports) {
    reports.Send(kAtLink3);
    reports.Send(keeper::WindowClosed{1});
    DieBy(SIGSEGV);
  };
  EXPECT_EQ(Keep({close_then_die}), 1);
  EXPECT_EQ(Logged().size(), 1U) << "no restart";
  EXPECT_EQ(ReadList(), kList) << "the window stored, or said why not";
}

TEST_F(KeepTest, ASignalBeforeAnyWindowsProcessEndsTheProgramWith0) {
  ::kill(::getpid(), SIGINT);
  // Exit(5) is there only to be noticed: a status of 5 or a line in the log would mean that a
  // window's process was started after all.
  EXPECT_EQ(Keep({Exit(5)}), 0);
  EXPECT_TRUE(Logged().empty());
  EXPECT_EQ(ReadList(), kList);
}

// The mask and the parent-death signal belong to a process, so they are looked at inside the
// child, which can answer only by its status: 0 when all hold, 90 when one does not.
TEST_F(KeepTest, TheWindowsProcessStartsWithTheSessionSignalsBlockedAndDiesWithTheKeeper) {
  const Script look = [](const WindowStart& start, const keeper::ReportSender&) {
    sigset_t mask{};
    ::sigprocmask(SIG_SETMASK, nullptr, &mask);
    const bool session_blocked = sigismember(&mask, SIGTERM) == 1 && sigismember(&mask, SIGHUP) == 1 &&
                                 sigismember(&mask, SIGINT) == 1;
    // SIGCHLD must not stay blocked here, or the window's process would get no signal when its own
    // children end.
    const bool child_comes = sigismember(&mask, SIGCHLD) == 0;
    int death_signal = 0;
    ::prctl(PR_GET_PDEATHSIG, &death_signal);
    ::_exit(session_blocked && child_comes && death_signal == SIGTERM && start.Keeper == ::getppid() ? 0
                                                                                                     : 90);
  };
  EXPECT_EQ(Keep({look}), 0);
}

}  // namespace
