#pragma once
// What the engine's policy asks of the browser engine it runs: the WebKit side does each in
// WebKit's calls (WebKitViews), a test records them.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/webkit/LaunchProblem.h"

namespace platform {

class EngineActions {
 public:
  virtual ~EngineActions() = default;

  // The views, by number.
  // Shows `view` in place of the view shown; the focus goes along.
  virtual void Show(int view) = 0;
  // Loads `address` in `view`, with scripts allowed again.
  virtual void LoadRequest(int view, const std::string& address) = 0;
  virtual void LoadEmptyPage(int view) = 0;
  virtual void EndProcess(int view) = 0;
  // Stops the scripts of the page `view` shows; it stays shown as it is.
  virtual void StillScripts(int view) = 0;
  // Checks that a new process can start for `view`; EnginePolicy::LaunchChecked follows.
  virtual void CheckLaunch(int view) = 0;
  // The browser area says that no page process can start for `address`, and why.
  virtual void ShowNotice(const std::string& address, const LaunchProblem& why) = 0;
  virtual void HideNotice() = 0;

  // The control's progress: a percentage while a page loads, -1 at its end.
  virtual void Progress(int progress) = 0;
  // A line for standard error.
  virtual void Tell(const std::string& line) = 0;

  // The network process.
  // Its answers matter from now on: it is asked now and then for as long as they do.
  virtual void WakeNetworkWatch() = 0;
  // Its latest question has waited `at_most`, or its latest answers came late and a page
  // `flooded` it.
  [[nodiscard]] virtual bool NetworkProcessHeld(std::chrono::milliseconds at_most, bool flooded) = 0;
  // Stops it now; true when one was running.
  virtual bool StopNetworkProcess() = 0;
  // Stops the loads of the page `view` shows, and then the network process, once that
  // page's process has let go of them; EnginePolicy::NetworkProcessStopped follows.
  virtual void StopNetworkProcessOnceQuiet(int view) = 0;

  // The watch on the page processes' memory.
  // Looks again for the page processes: one may have started.
  virtual void FindPageProcesses() = 0;
  // Whether it killed a process since the last call.
  [[nodiscard]] virtual bool TakeKilled() = 0;
  [[nodiscard]] virtual std::uint64_t Kills() const = 0;

  // Each view's page process.
  // `view`'s new process has shown its first page: which of the page processes found last
  // (FindPageProcesses) is the view's is looked for now.
  virtual void FindProcessOf(int view) = 0;
  // The bytes of no file `view`'s process holds in RAM (its heaps), when it is known which
  // process is the view's.
  [[nodiscard]] virtual std::optional<std::uint64_t> ProcessMemory(int view) const = 0;
};

}  // namespace platform
