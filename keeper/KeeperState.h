#pragma once
// The keeper's decisions, as one explicit state with a table of transitions: what to do
// when the window's process reports, ends, or dies by a signal, and when a session's end
// signal comes. It knows nothing of processes; the keeper's loop feeds it events with the
// time they came and carries out what it decides.

#include <chrono>
#include <optional>
#include <string>

#include "keeper/ReportRecord.h"
#include "platform/forms/WalkReporter.h"

namespace keeper {

using KeeperClock = std::chrono::steady_clock;

// A window's process started again that dies before its first page, or this soon after
// it, failed again at once: the cause is still there (a process limit, a broken folder),
// and starting it once more would only pass over the links one by one. The span covers
// the launch of the page processes of that page and of the next one at the fast pace
// (5 s), with room for a busy machine; a death later than that is a new failure.
inline constexpr std::chrono::seconds kAtOnce{10};

enum class Phase {
  kFirstStart,  // the first window's process; no page shown yet
  kWalking,     // pages have been shown: a death starts the walk again
  kRestarted,   // a window's process started again; no page shown yet
  kResumed,     // that process has shown its first page, maybe less than kAtOnce ago
  kEnding,      // a session's end signal was passed on: the window's process ends the program
  kClosed,      // the window has closed for good: its exit code is the program's
  kTellingWhy,  // the walk cannot go on: a box says why, then the program ends with 1
  kDone,
};

enum class Action {
  kNone,
  kPassOnSignal,  // send Decision::Value to the process that runs now
  kRestart,       // start the window's process again from LastReport()
  kGiveUp,        // tell why the walk cannot go on (Decision::Reason)
  kExit,          // end with status Decision::Value (1 when the store fails)
};

// What the loop tells, as the table of transitions reads it.
enum class KeeperEvent { kStep, kWindowClosed, kSessionSignal, kExited, kKilled, kKilledAtOnce };

enum class GiveUpReason { kBeforeFirstPage, kAgainAtOnce };

struct Decision {
  Action Act = Action::kNone;
  int Value = 0;                                         // the signal passed on, or the exit status
  bool Store = false;                                    // store the reported position first
  GiveUpReason Reason = GiveUpReason::kBeforeFirstPage;  // of a give-up
  std::string Fatal;  // the engine's fatal error the dead process sent, if any
  friend bool operator==(const Decision&, const Decision&) = default;
};

class KeeperState {
 public:
  Decision OnRecord(const Record& record, KeeperClock::time_point now);
  Decision OnSessionSignal(int signal);
  // The process ended by itself with `status`.
  Decision OnExited(int status);
  // The process was ended by `signal`.
  Decision OnKilled(int signal, KeeperClock::time_point now);

  [[nodiscard]] Phase CurrentPhase() const { return phase_; }
  // Where the walk stood at the last step any window's process told of.
  [[nodiscard]] const std::optional<platform::WalkReport>& LastReport() const { return last_report_; }

 private:
  Decision Take(KeeperEvent event, int value);

  Phase phase_ = Phase::kFirstStart;
  std::optional<platform::WalkReport> last_report_;
  bool unsaved_ = false;  // the last report is not stored yet
  KeeperClock::time_point first_page_;
  std::string fatal_;
  int closed_exit_code_ = 0;
};

}  // namespace keeper
