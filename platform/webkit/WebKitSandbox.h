#pragma once
// WebKit runs each web page in a bubblewrap sandbox, and ends the whole program when that
// sandbox fails to start. These check beforehand whether it can start on this machine,
// and word what the user can do when it cannot.
// Works around WebKitGTK 2.50.6 ending the program (g_error, "readPIDFromPeer: Unexpected
// short read from PID socket") when a page process cannot launch. Gone when: a launch whose
// bubblewrap fails no longer ends the program (tests/gtk_support/switchable_sandbox.sh with
// the engine's check before each launch left out); then the trial before each launch may go.

#include <glib.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/webkit/LaunchProblem.h"

namespace platform {

// A trial sandbox with the namespaces and mounts WebKit gives a page process. It starts
// when made and runs beside the program's own start; its verdict is read when the first
// page process is due, by which time it has usually ended.
class SandboxTrial {
 public:
  // Starts the trial, unless the user has switched the sandbox off or a program it needs
  // is missing; once it has passed, the verdict is that of the checks before a launch
  // (LaunchChecks.h).
  SandboxTrial();
  // Starts `command` as the trial: its exit status and standard error are the verdict.
  explicit SandboxTrial(const std::vector<std::string>& command);
  ~SandboxTrial();
  SandboxTrial(const SandboxTrial&) = delete;
  SandboxTrial& operator=(const SandboxTrial&) = delete;
  SandboxTrial(SandboxTrial&&) = delete;
  SandboxTrial& operator=(SandboxTrial&&) = delete;

  // Why no page process can start here now; nothing when the trial ran (and the checks
  // passed) or the sandbox is switched off. Waits for the trial when it is still running.
  [[nodiscard]] const std::optional<LaunchProblem>& Verdict();
  // True once the trial has ended and its verdict is ready; does not wait.
  [[nodiscard]] bool Ended();
  // Runs `callback` once, from the main loop, when the trial has ended and its verdict is
  // ready (soon, when it already is); it replaces a callback given before. The callback may
  // destroy the trial.
  void OnEnd(std::function<void()> callback);

 private:
  void Start(const std::vector<std::string>& command);
  void WaitForEnd();
  // The verdict of the ended trial from its exit `status` and what it `said`.
  void Conclude(int status, const std::string& said);
  // The main loop's watch of the end, when one is asked for: of the trial's process while
  // it runs, then an idle turn of the loop.
  void WatchEnd();
  void StopWatching();
  static void ProcessEnded(GPid pid, gint status, gpointer self);
  static gboolean TellEnd(gpointer self);

  int pid_ = -1;     // of the running trial
  int errors_ = -1;  // the read end of its standard error
  bool checks_launch_ = false;
  std::optional<LaunchProblem> verdict_;
  std::function<void()> on_end_;
  guint end_watch_ = 0;  // the main loop's source that tells of the end
};

// WebKit's own switch, WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS, set by the user.
[[nodiscard]] bool SandboxSwitchedOff();

// True when `mountinfo` (the text of /proc/self/mountinfo) shows no mount at "/", or is
// empty: the process's root is a folder inside its mount namespace (a chroot), where the
// kernel refuses the namespaces the sandbox needs to anyone, root included.
[[nodiscard]] bool MountsShowAChroot(const std::string& mountinfo);

// The message for standard error, naming the cause and the remedies; `in_chroot` gives the
// remedy for a root that is not the mount namespace's own.
[[nodiscard]] std::string SandboxFailureMessage(const std::string& why, bool in_chroot);
// The same, for this process's root.
[[nodiscard]] std::string SandboxFailureMessage(const std::string& why);

// The message for standard error when the user has switched the sandbox off.
[[nodiscard]] std::string SandboxOffMessage();

}  // namespace platform
