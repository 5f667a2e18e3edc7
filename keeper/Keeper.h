#pragma once
// The keeper: the program's first process. It runs the window's process as a child of its
// own, hears where the walk stands at each step, and when that process dies by a signal
// (an engine's fatal error, a crash, a kill, the out-of-memory killer) stores the position,
// says so and starts the walk again where it stood; a session's end signal it passes on.
// It stays small: no toolkit, no threads, so forking it again is always safe.

#include <sys/types.h>

#include <functional>
#include <string>

#include "keeper/KeeperState.h"
#include "keeper/SessionSignals.h"
#include "platform/forms/WalkReporter.h"

namespace keeper {

// What the window's process starts with.
struct WindowStart {
  const platform::WalkReport* Resume;  // where the walk goes on; null on the first start
  int Channel;                         // its end of the channel to the keeper, for a ReportSender
  pid_t Keeper;                        // the process id the desktop knows the program by
};

struct KeptProgram {
  std::string Title;  // before each line on standard error
  // The window's process: runs the window and returns the program's exit status.
  std::function<int(const WindowStart&)> Window;
  // Shows the text of why the walk cannot go on, in a process of its own, and returns.
  std::function<void(const std::string&)> TellWhy;
  std::function<KeeperClock::time_point()> Now = [] { return KeeperClock::now(); };
};

// Runs the program under the keeper and returns its exit status. `signals` must have been
// made before anything else, so that no signal finds its default action.
int Keep(const SessionSignals& signals, const KeptProgram& program);

}  // namespace keeper
