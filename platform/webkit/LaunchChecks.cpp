/*
 * Finds out whether a web page process could start now, and if not, describes the obstacle and
 * what the user can do about it. LaunchCheck tries the runtime folder, the data folder, the
 * display socket and the process limit in that order and returns the first problem met, or
 * nothing. The functions that judge and word a problem work on values passed to them, apart from
 * the small readers that ask the file system, /proc, GDK and the resource limits. Each problem
 * carries its text and its advice twice: in plain English, then in Polish with markup. Nothing is
 * kept between calls, so each check sees the system as it is at that moment.
 */
#include "platform/webkit/LaunchChecks.h"

#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>
#include <glib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string_view>
#include <vector>

#include "platform/webkit/WebKitContext.h"

namespace platform {

namespace {

// Used for the Polish texts alone, which are markup: a path or variable value put there goes
// through here, while the English texts take it bare.
std::string Tt(const std::string& text) { return "<tt>" + MarkupLiteral(text) + "</tt>"; }

// The first of `paths`, each inside the one before, that is there and cannot be used as a
// folder, with its lookup's errno; nothing when each is a folder or the first missing one
// comes before such.
std::optional<std::pair<std::string, int>> FirstUnusable(const std::vector<std::string>& paths,
                                                         const FolderLookup& look_up) {
  for (const auto& path : paths) {
    const int error = look_up(path);
    // With the outer folder missing, those inside it are missing too, so the search ends without a
    // problem. If the folder is usable but "mediakeys" in it is a plain file, the first lookup
    // gives 0, the second ENOTDIR, and the pair names the inner path.
    if (error == ENOENT) {
      return std::nullopt;
    }
    if (error != 0) {
      return std::pair{path, error};
    }
  }
  return std::nullopt;
}

// Any error but ENOTDIR is worded as refused entry. PolishState splits the cases the same way, so
// both languages tell of the same obstacle.
std::string EnglishState(int error) {
  return error == ENOTDIR ? "is not a folder" : "is a folder this user may not enter";
}

std::string PolishState(int error) {
  return error == ENOTDIR ? "nie jest folderem" : "jest folderem, do którego ten użytkownik nie ma wstępu";
}

std::string Child(const std::string& folder, const char* name) { return folder + "/" + name; }

// All the tasks the machine runs, from /proc/loadavg ("0.20 0.18 0.12 1/80 11206"): a read
// of one file, where counting the user's reads one for each process.
long TasksOfMachine() {
  std::ifstream loadavg("/proc/loadavg");
  std::string field;
  // The body is empty because the condition does the reading: after four rounds the field holds
  // the fourth word, "1/80" in the example above, and the part after the slash gives 80.
  for (int i = 0; i < 4 && loadavg >> field; ++i) {
  }
  const auto slash = field.find('/');
  if (slash == std::string::npos) {
    // An unreadable count becomes the largest possible one, so that LaunchCheck finds no room by
    // it and goes on to count the user's own tasks.
    return std::numeric_limits<long>::max();
  }
  return std::stol(field.substr(slash + 1));
}

// Root of the machine's own user namespace is not held to the limit.
bool HeldToTheLimit() {
  if (getuid() != 0) {
    return true;
  }
  std::ifstream map("/proc/self/uid_map");
  long inside = -1;
  long outside = -1;
  long count = 0;
  map >> inside >> outside >> count;
  // Only the map "0 0 4294967295", the whole id range mapped onto itself, marks the machine's own
  // namespace. If the map cannot be read, the starting values or a failed read do not match it,
  // and root counts as held to the limit.
  return !(inside == 0 && outside == 0 && count == 4294967295L);
}

// Gives the soft limit, the one the kernel enforces. Minus one stands for both no limit and a
// limit that cannot be read; ProcessLimitProblem takes any negative limit as no problem.
long ProcessLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NPROC, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return -1;
  }
  return static_cast<long>(limit.rlim_cur);
}

std::optional<LaunchProblem> DisplayProblem() {
  GdkDisplay* display = gdk_display_get_default();
  if (display != nullptr && GDK_IS_X11_DISPLAY(display)) {
    const std::string name = gdk_display_get_name(display);
    const auto socket = X11SocketPath(name);
    struct stat status {};
    return X11SocketProblem(
        name, !socket.empty() && stat(socket.c_str(), &status) == 0 && S_ISSOCK(status.st_mode));
  }
  if (display != nullptr && GDK_IS_WAYLAND_DISPLAY(display)) {
    const char* wayland_display = g_getenv("WAYLAND_DISPLAY");
    // The variable may be unset, and a std::string must not be made from a null pointer; the empty
    // string then passes as no problem.
    return WaylandSocketProblem(wayland_display != nullptr ? wayland_display : "", g_get_user_runtime_dir());
  }
  return std::nullopt;
}

}  // namespace

int LookUpFolder(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    return ENOENT;
  }
  if (!S_ISDIR(status.st_mode)) {
    return ENOTDIR;
  }
  // On a folder, X_OK asks for the right to enter it, not to list it, and access judges by the
  // real user id.
  return access(path.c_str(), X_OK) == 0 ? 0 : errno;
}

// Each task counts once, whatever process it belongs to; the kernel counts them by the real
// user id.
long TasksOfUser(uid_t user) {
  long tasks = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const auto name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    // A process may end between the listing and this read; its file then yields no lines, the user
    // is not matched, and it adds nothing.
    std::ifstream status(entry.path() / "status");
    std::string line;
    bool users = false;
    long threads = 0;
    while (std::getline(status, line)) {
      if (line.starts_with("Uid:")) {
        // The line lists several ids and the real one comes first; stol skips the tab before it
        // and stops at the next.
        users = std::stol(line.substr(4)) == static_cast<long>(user);
      } else if (line.starts_with("Threads:")) {
        threads = std::stol(line.substr(8));
      }
    }
    tasks += users ? threads : 0;
  }
  return tasks;
}

std::optional<LaunchProblem> RuntimeFolderProblem(const std::string& folder, const FolderLookup& look_up) {
  const auto unusable = FirstUnusable({folder}, look_up);
  if (!unusable) {
    return std::nullopt;
  }
  return LaunchProblem{
      LaunchCause::Folder,
      "the runtime folder XDG_RUNTIME_DIR=" + folder + " " + EnglishState(unusable->second),
      "start the program with XDG_RUNTIME_DIR naming this user's own runtime folder, or unset",
      "folder roboczy XDG_RUNTIME_DIR=" + Tt(folder) + " " + PolishState(unusable->second),
      "uruchom program ze zmienną XDG_RUNTIME_DIR wskazującą własny folder roboczy tego użytkownika albo bez "
      "niej"};
}

std::optional<LaunchProblem> DataFolderProblem(const std::string& folder, const FolderLookup& look_up) {
  const auto unusable = FirstUnusable({folder, Child(folder, "mediakeys")}, look_up);
  if (!unusable) {
    return std::nullopt;
  }
  // The names refer into the optional above, and the path may be the folder or its "mediakeys", so
  // the advice names just the one that is in the way.
  const auto& [path, error] = *unusable;
  return LaunchProblem{
      LaunchCause::Folder, "the program's folder for what sites store, " + path + ", " + EnglishState(error),
      error == ENOTDIR ? "rename or remove " + path + "; the program makes the folder again"
                       : "give " + path + " to this user (chown), or remove it",
      "folder programu na dane stron, " + Tt(path) + ", " + PolishState(error),
      error == ENOTDIR ? "zmień nazwę " + Tt(path) + " albo go usuń; program sam utworzy folder"
                       : "oddaj " + Tt(path) + " temu użytkownikowi (chown) albo go usuń"};
}

std::string X11SocketPath(const std::string& display) {
  // ":0", ":0.1" or "unix:0": a display on this machine, reached through a socket.
  std::string_view rest = display;
  if (rest.starts_with("unix:")) {
    // Drops "unix" but keeps the colon, so "unix:0" goes on as ":0".
    rest.remove_prefix(4);
  }
  if (!rest.starts_with(':')) {
    return "";
  }
  rest.remove_prefix(1);
  // Ends at the screen number's dot: ":0.1" gives "0" and so /tmp/.X11-unix/X0. A name with a
  // host, such as "localhost:10.0", has already returned the empty path, which callers take as no
  // socket to look for.
  const auto digits = rest.substr(0, rest.find_first_not_of("0123456789"));
  return digits.empty() ? "" : "/tmp/.X11-unix/X" + std::string(digits);
}

std::optional<LaunchProblem> X11SocketProblem(const std::string& display, bool socket_there) {
  const auto socket = X11SocketPath(display);
  if (socket.empty() || socket_there) {
    return std::nullopt;
  }
  return LaunchProblem{
      LaunchCause::Display,
      "the X display " + display + " has no socket " + socket +
          ", and the page sandbox, which has no network, cannot reach it through its abstract socket",
      "let the program see the display's socket folder /tmp/.X11-unix (a container: -v "
      "/tmp/.X11-unix:/tmp/.X11-unix)",
      "ekran X " + Tt(display) + " nie ma gniazda " + Tt(socket) +
          ", a piaskownica stron, odcięta od sieci, nie sięga do niego przez gniazdo abstrakcyjne",
      "udostępnij programowi folder gniazd ekranu " + Tt("/tmp/.X11-unix") +
          " (w kontenerze: " + Tt("-v /tmp/.X11-unix:/tmp/.X11-unix") + ")"};
}

std::optional<LaunchProblem> WaylandSocketProblem(const std::string& wayland_display,
                                                  const std::string& runtime_folder) {
  // A bare name such as "wayland-0" passes, as does an empty one; only a whole path such as
  // "/run/user/1000/wayland-0" is a problem.
  if (!wayland_display.starts_with('/')) {
    return std::nullopt;
  }
  return LaunchProblem{
      LaunchCause::Display,
      "WAYLAND_DISPLAY=" + wayland_display + " names the display's socket by its whole path, and the page " +
          "sandbox looks for it only by name in XDG_RUNTIME_DIR (" + runtime_folder + ")",
      "set XDG_RUNTIME_DIR to the socket's folder and WAYLAND_DISPLAY to the socket's name alone",
      "zmienna WAYLAND_DISPLAY=" + Tt(wayland_display) +
          " podaje całą ścieżkę gniazda ekranu, a piaskownica stron szuka go tylko po nazwie w folderze " +
          "XDG_RUNTIME_DIR (" + Tt(runtime_folder) + ")",
      "ustaw XDG_RUNTIME_DIR na folder gniazda, a WAYLAND_DISPLAY na samą jego nazwę"};
}

std::optional<LaunchProblem> ProcessLimitProblem(long tasks, long limit) {
  if (limit < 0 || limit - tasks >= kPageProcessTasks) {
    return std::nullopt;
  }
  // The user can already be over the limit, for instance after it was lowered: with 120 tasks and
  // a limit of 100 the difference is -20, and the message says 0.
  const auto room = std::to_string(limit - tasks > 0 ? limit - tasks : 0);
  const auto needed = std::to_string(kPageProcessTasks);
  return LaunchProblem{
      LaunchCause::ProcessLimit,
      "this user runs " + std::to_string(tasks) + " processes and threads of the " + std::to_string(limit) +
          " its process limit allows, which leaves " + room + " where a page process needs " + needed,
      "end some of this user's programs, or raise the limit (ulimit -u; nproc in /etc/security/limits.conf)",
      "ten użytkownik ma " + std::to_string(tasks) + " procesów i wątków z " + std::to_string(limit) +
          " dozwolonych przez jego limit procesów, więc zostaje " + room + ", a proces strony potrzebuje " +
          needed,
      "zamknij część programów tego użytkownika albo podnieś limit (" + Tt("ulimit -u") + "; " + Tt("nproc") +
          " w " + Tt("/etc/security/limits.conf") + ")"};
}

std::optional<LaunchProblem> LaunchCheck() {
  if (auto problem = RuntimeFolderProblem(g_get_user_runtime_dir(), LookUpFolder)) {
    return problem;
  }
  if (auto problem = DataFolderProblem(UserWebKitFolders().data, LookUpFolder)) {
    return problem;
  }
  if (auto problem = DisplayProblem()) {
    return problem;
  }
  const long limit = ProcessLimit();
  // The machine's total only decides whether the slower count is worth making. It never reaches
  // the user, since the problem returned below is built from the user's own count.
  if (!HeldToTheLimit() || ProcessLimitProblem(TasksOfMachine(), limit) == std::nullopt) {
    return std::nullopt;  // the user's tasks are not counted when all the machine's leave room
  }
  return ProcessLimitProblem(TasksOfUser(getuid()), limit);
}

}  // namespace platform
