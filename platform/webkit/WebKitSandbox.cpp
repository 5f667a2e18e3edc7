#include "platform/webkit/WebKitSandbox.h"

#include <glib.h>

#include <array>
#include <string_view>

namespace platform {

namespace {

// WebKit starts these by their full paths, not from PATH.
constexpr const char* kBubblewrap = "/usr/bin/bwrap";
constexpr const char* kDbusProxy = "/usr/bin/xdg-dbus-proxy";
constexpr const char* kSwitch = "WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS";

bool IsProgram(const char* path) { return g_file_test(path, G_FILE_TEST_IS_EXECUTABLE) != FALSE; }

std::string Trimmed(const char* text) {
  std::string line = text ? text : "";
  while (!line.empty() && g_ascii_isspace(line.back())) {
    line.pop_back();
  }
  return line;
}

// A sandbox with the namespaces and mounts WebKit gives a page process, running `true`.
std::optional<std::string> WhyTrialSandboxFails() {
  std::array argv{kBubblewrap,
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
                  "true",
                  static_cast<const char*>(nullptr)};
  g_autofree char* errors = nullptr;
  g_autoptr(GError) error = nullptr;
  int status = 0;
  // g_spawn_sync only reads the arguments; it wants a non-const array all the same.
  if (!g_spawn_sync(
          nullptr, const_cast<char**>(argv.data()),  // NOLINT(cppcoreguidelines-pro-type-const-cast)
          nullptr, G_SPAWN_STDOUT_TO_DEV_NULL, nullptr, nullptr, nullptr, &errors, &status, &error)) {
    return std::string("bwrap could not be run: ") + error->message;
  }
  if (!g_spawn_check_wait_status(status, nullptr)) {
    const auto said = Trimmed(errors);
    return "a trial sandbox failed" + (said.empty() ? std::string() : ": " + said);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> WhySandboxCannotStart() {
  if (!IsProgram(kBubblewrap)) {
    return std::string(kBubblewrap) + " is missing (package bubblewrap)";
  }
  if (!IsProgram(kDbusProxy)) {
    return std::string(kDbusProxy) + " is missing (package xdg-dbus-proxy)";
  }
  return WhyTrialSandboxFails();
}

bool SandboxSwitchedOff() {
  const char* value = g_getenv(kSwitch);
  return value != nullptr && std::string_view(value) != "0";
}

std::string SandboxFailureMessage(const std::string& why) {
  return "Project1: the web-process sandbox could not start: " + why +
         ".\n"
         "Project1: pages are shown only inside WebKit's bubblewrap sandbox, so none will load.\n"
         "Project1: to fix it, install bubblewrap and xdg-dbus-proxy and let this user create user\n"
         "Project1: namespaces (Ubuntu 24.04: sysctl kernel.apparmor_restrict_unprivileged_userns=0;\n"
         "Project1: a container: run it with --security-opt seccomp=unconfined --cap-add SYS_ADMIN).\n"
         "Project1: to show pages without the sandbox, at your own risk, start the program with\n"
         "Project1: the environment variable " +
         std::string(kSwitch) + "=1.\n";
}

std::string SandboxOffMessage() {
  return "Project1: " + std::string(kSwitch) + " is set: web pages run without WebKit's sandbox.\n";
}

}  // namespace platform
