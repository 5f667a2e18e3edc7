/*
 * Runs a small command in a bubblewrap sandbox to learn whether page processes can start here, and
 * words the messages for when they cannot. A constructor starts the process and keeps its pid and
 * the read end of its standard error. The end is then collected by one of three ways: the blocking
 * wait in Verdict or the destructor, the poll in Ended, or the main loop's watch asked for through
 * OnEnd. Each leads to Conclude, which closes the pipe, sets pid_ back to -1 and settles the
 * verdict. While pid_ is not -1 a process is still to be reaped, and it must be reaped once.
 */
#include "platform/webkit/WebKitSandbox.h"

#include <glib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/webkit/LaunchChecks.h"

namespace platform {

namespace {

// WebKit starts these by their full paths, not from PATH.
constexpr const char* kBubblewrap = "/usr/bin/bwrap";
constexpr const char* kDbusProxy = "/usr/bin/xdg-dbus-proxy";
constexpr const char* kSwitch = "WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS";

bool IsProgram(const char* path) { return g_file_test(path, G_FILE_TEST_IS_EXECUTABLE) != FALSE; }

// Null gives an empty string, and only whitespace at the end goes: "bwrap: failed\n" becomes
// "bwrap: failed", so the text can be set in the middle of a sentence.
std::string Trimmed(const char* text) {
  std::string line = text ? text : "";
  while (!line.empty() && g_ascii_isspace(line.back())) {
    line.pop_back();
  }
  return line;
}

// A sandbox with the namespaces and mounts WebKit gives a page process, running `true`.
const std::vector<std::string>& TrialCommand() {
  // The whole root is bound read-only so that `true` and its libraries are found inside. Being
  // static, the words outlive the pointers Start takes to them.
  static const std::vector<std::string> command{kBubblewrap,
                                                "--ro-bind",
                                                "/",
                                                "/",
                                                "--dev",
                                                "/dev",
                                                "--proc",
                                                "/proc",
                                                "--unshare-pid",
                                                "--unshare-uts",
                                                "--unshare-ipc",
                                                "--unshare-net",
                                                "--unshare-user-try",
                                                "--die-with-parent",
                                                "true"};
  return command;
}

// Blocks until every write end of the pipe is closed. A read broken off by a signal is tried
// again; any other error ends the reading with what has come so far.
std::string ReadToEnd(int fd) {
  std::string text;
  std::array<char, 512> chunk{};
  for (;;) {
    const ssize_t got = read(fd, chunk.data(), chunk.size());
    if (got > 0) {
      text.append(chunk.data(), static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      return text;
    }
  }
}

// Waits again when a signal interrupts it. The result is waitpid's encoded status, not an exit
// code: an exit with 1 comes back as 256 on Linux.
int WaitStatus(int pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

SandboxTrial::SandboxTrial() {
  // Nothing is started: pid_ stays -1 and the verdict empty, so Verdict returns at once and Ended
  // is true.
  if (SandboxSwitchedOff()) {
    return;
  }
  if (!IsProgram(kBubblewrap)) {
    verdict_ = SandboxProblem(std::string(kBubblewrap) + " is missing (package bubblewrap)");
  } else if (!IsProgram(kDbusProxy)) {
    verdict_ = SandboxProblem(std::string(kDbusProxy) + " is missing (package xdg-dbus-proxy)");
  } else {
    checks_launch_ = true;
    Start(TrialCommand());
  }
}

// checks_launch_ stays false, so a command that succeeds leaves the verdict empty without the
// launch checks.
SandboxTrial::SandboxTrial(const std::vector<std::string>& command) { Start(command); }

// The watch goes first, as its callbacks hold a bare pointer to this object. A trial still running
// is then waited for, so this can block, but leaves no zombie and no open pipe.
SandboxTrial::~SandboxTrial() {
  StopWatching();
  if (pid_ != -1) {
    WaitForEnd();
  }
}

// Once the trial is concluded, later calls return the stored verdict without waiting. A callback
// given to OnEnd is still owed after the wait here, and runs from the idle turn.
const std::optional<LaunchProblem>& SandboxTrial::Verdict() {
  if (pid_ != -1) {
    // The process's watch must not reap it after this wait has: it gives way to an idle turn.
    const bool watched = end_watch_ != 0;
    StopWatching();
    WaitForEnd();
    if (watched) {
      WatchEnd();
    }
  }
  return verdict_;
}

// `command` must not be empty, and its first word is a path: without G_SPAWN_SEARCH_PATH, GLib
// does not look in PATH. If the start fails, pid_ stays -1 and the verdict is ready at once.
void SandboxTrial::Start(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  argv.reserve(command.size() + 1);
  for (const std::string& word : command) {
    // g_spawn only reads the arguments; it wants non-const strings all the same.
    argv.push_back(const_cast<char*>(word.c_str()));  // NOLINT(cppcoreguidelines-pro-type-const-cast)
  }
  argv.push_back(nullptr);
  g_autoptr(GError) error = nullptr;
  // Not reaped by GLib: the verdict's wait collects it. The pipe is not passed on to the
  // processes WebKit starts meanwhile.
  const auto flags = static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL |
                                              G_SPAWN_CLOEXEC_PIPES);
  GPid pid = 0;
  if (!g_spawn_async_with_pipes(nullptr, argv.data(), nullptr, flags, nullptr, nullptr, &pid, nullptr,
                                nullptr, &errors_, &error)) {
    g_autofree char* program = g_path_get_basename(command.front().c_str());
    verdict_ = SandboxProblem(std::string(program) + " could not be run: " + error->message);
    return;
  }
  pid_ = pid;
}

void SandboxTrial::WaitForEnd() {
  // Read before waiting: a process that writes more than the pipe holds would block on it and
  // never exit.
  const std::string said = Trimmed(ReadToEnd(errors_).c_str());
  const int status = WaitStatus(pid_);
  Conclude(status, said);
}

bool SandboxTrial::Ended() {
  if (pid_ == -1) {
    return true;
  }
  if (end_watch_ != 0) {
    return false;  // the watch collects the process, and concludes
  }
  int status = 0;
  // With WNOHANG, 0 means that the process is still running.
  if (waitpid(pid_, &status, WNOHANG) == 0) {
    return false;
  }
  // Its standard error has ended with it: the sandbox dies with its parent.
  Conclude(status, Trimmed(ReadToEnd(errors_).c_str()));
  return true;
}

void SandboxTrial::OnEnd(std::function<void()> callback) {
  on_end_ = std::move(callback);
  // A watch already set is kept and will find the new callback; a second one would compete for the
  // same process.
  if (end_watch_ == 0) {
    WatchEnd();
  }
}

void SandboxTrial::WatchEnd() {
  // With no process left, an idle source is used, so the callback never runs inside OnEnd itself.
  end_watch_ = pid_ != -1 ? g_child_watch_add(pid_, &SandboxTrial::ProcessEnded, this)
                          : g_idle_add(&SandboxTrial::TellEnd, this);
}

void SandboxTrial::StopWatching() {
  if (end_watch_ != 0) {
    g_source_remove(end_watch_);
    end_watch_ = 0;
  }
}

// GLib has already reaped the process here, so only the pipe is left to read. Conclude comes
// before TellEnd, so that the callback can call Verdict without a wait. TellEnd comes last, since
// the trial may be gone after it.
void SandboxTrial::ProcessEnded(GPid /*pid*/, gint status, gpointer self) {
  auto* trial = static_cast<SandboxTrial*>(self);
  // The sandbox dies with its parent: its standard error has ended too.
  trial->Conclude(status, Trimmed(ReadToEnd(trial->errors_).c_str()));
  (void)TellEnd(self);
}

gboolean SandboxTrial::TellEnd(gpointer self) {
  auto* trial = static_cast<SandboxTrial*>(self);
  trial->end_watch_ = 0;  // the source ends with this call
  // Taken out first: the callback may destroy the trial, and the callback with it.
  const auto callback = std::move(trial->on_end_);
  // A moved-from std::function may hold anything; this makes it surely empty.
  trial->on_end_ = nullptr;
  if (callback) {
    callback();
  }
  return G_SOURCE_REMOVE;
}

// Call it only after the process has been reaped. A failure that said "No permissions" reads "a
// trial sandbox failed: No permissions"; a silent one ends after "failed".
void SandboxTrial::Conclude(int status, const std::string& said) {
  close(errors_);
  errors_ = -1;
  pid_ = -1;
  // True only for an exit with 0; another exit code or death by a signal counts as failure.
  if (!g_spawn_check_wait_status(status, nullptr)) {
    verdict_ = SandboxProblem("a trial sandbox failed" + (said.empty() ? std::string() : ": " + said));
  } else if (checks_launch_) {
    verdict_ = LaunchCheck();
  }
}

bool SandboxSwitchedOff() {
  const char* value = g_getenv(kSwitch);
  // Any value but exactly "0" counts: "1" and "false" both switch the sandbox off.
  return value != nullptr && std::string_view(value) != "0";
}

bool MountsShowAChroot(const std::string& mountinfo) {
  std::istringstream lines(mountinfo);
  std::string line;
  while (std::getline(lines, line)) {
    // "36 35 98:0 /mnt1 /mnt2 rw ...": the mount's id, its parent's, the device, the folder
    // of the device it shows, and where it is seen.
    std::istringstream fields(line);
    std::string id;
    std::string parent;
    std::string device;
    std::string shown;
    std::string mount_point;
    // In "36 35 98:0 / /mnt2 rw" the fifth field is "/mnt2", so the search goes on; "22 1 8:1 / /
    // rw" settles it. A line with fewer than five fields is passed over.
    if (fields >> id >> parent >> device >> shown >> mount_point && mount_point == "/") {
      return false;
    }
  }
  return true;
}

std::string SandboxFailureMessage(const std::string& why, bool in_chroot) {
  const std::string remedy =
      in_chroot
          ? "Project1: this runs in a chroot (its root is not the root of its mount namespace, or /proc is\n"
            "Project1: missing), where the kernel lets no one, root included, make the namespaces the\n"
            "Project1: sandbox needs; no sysctl or container option changes that. Run the program outside\n"
            "Project1: the chroot, or enter the root with pivot_root in a mount namespace of its own\n"
            "Project1: (unshare --mount, then pivot_root; a container does so) and mount /proc in it.\n"
          : "Project1: to fix it, install bubblewrap and xdg-dbus-proxy and let this user create user\n"
            "Project1: namespaces (Ubuntu 24.04: sysctl kernel.apparmor_restrict_unprivileged_userns=0;\n"
            "Project1: a container: run it with --security-opt seccomp=unconfined --cap-add SYS_ADMIN).\n";
  return "Project1: the web-process sandbox could not start: " + why +
         ".\n"
         "Project1: pages are shown only inside WebKit's bubblewrap sandbox, so none will load.\n" +
         remedy +
         "Project1: to show pages without the sandbox, at your own risk, start the program with\n"
         "Project1: the environment variable " +
         std::string(kSwitch) + "=1.\n";
}

// When /proc is not mounted the file cannot be read, the text is empty and the chroot remedy is
// chosen, which names a missing /proc as well.
std::string SandboxFailureMessage(const std::string& why) {
  std::ifstream file("/proc/self/mountinfo");
  std::ostringstream mountinfo;
  mountinfo << file.rdbuf();
  return SandboxFailureMessage(why, MountsShowAChroot(mountinfo.str()));
}

std::string SandboxOffMessage() {
  return "Project1: " + std::string(kSwitch) + " is set: web pages run without WebKit's sandbox.\n";
}

}  // namespace platform
