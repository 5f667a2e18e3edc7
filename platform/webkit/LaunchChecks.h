#pragma once
// The causes of a failed page-process launch that can be seen before it. With WebKitGTK
// 2.50.6 each made the launch fail, and WebKit then ended the program ("readPIDFromPeer:
// Unexpected short read"): bubblewrap refuses to start when a path WebKit hands on to it
// is there but cannot be used (its --bind-try passes over a missing one only); the page
// process dies at once when the sandbox cannot reach the display's socket; and the launch
// fails when the user's process limit leaves too little room for the processes and threads
// of a new page process.

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/webkit/LaunchProblem.h"

namespace platform {

// How a folder is found: 0 when it is one this user may enter, else an errno value: ENOENT
// when this user finds nothing there (or cannot look: a folder above it is closed to it, or
// is no folder), ENOTDIR when something other than a folder is there, EACCES when it is a
// folder this user cannot enter. Only the last two made a launch fail.
using FolderLookup = std::function<int(const std::string& path)>;
[[nodiscard]] int LookUpFolder(const std::string& path);

// XDG_RUNTIME_DIR (`folder`) is there but cannot be entered, or is no folder: WebKit hands
// on the sound server's folder in it.
[[nodiscard]] std::optional<LaunchProblem> RuntimeFolderProblem(const std::string& folder,
                                                                const FolderLookup& look_up);

// The program's data folder, or the folder of media keys in it (WebKit hands on the
// folder in that), is there but is no folder, or one this user cannot enter.
[[nodiscard]] std::optional<LaunchProblem> DataFolderProblem(const std::string& folder,
                                                             const FolderLookup& look_up);

// The page sandbox reaches an X display `display` only through its socket in /tmp/.X11-unix
// (it has no network, so not the abstract socket): `socket_there` says whether that is a
// socket.
[[nodiscard]] std::optional<LaunchProblem> X11SocketProblem(const std::string& display, bool socket_there);
// The socket file of X display `display` (":0" → "/tmp/.X11-unix/X0"); empty for a display
// reached over the network.
[[nodiscard]] std::string X11SocketPath(const std::string& display);

// WebKit hands on the Wayland socket as XDG_RUNTIME_DIR joined with WAYLAND_DISPLAY, so the
// sandbox misses a socket named by its whole path (`wayland_display`).
[[nodiscard]] std::optional<LaunchProblem> WaylandSocketProblem(const std::string& wayland_display,
                                                                const std::string& runtime_folder);

// The room a page process's launch is to find under the user's process limit, in tasks (a
// process of one thread, or a thread). Measured under a limit set on the running program
// whose page processes were then killed: launches that found 13 tasks of room ended the
// program once in three, and one with 3 to 10 left ended it too; with 15 or more, none did
// (10 of 10). A running page process takes 10 (its two bubblewrap processes and 8
// threads). Twice the need leaves room for the other view's launch and for the threads the
// program starts meanwhile.
inline constexpr long kPageProcessTasks = 32;

// The tasks of `user` this process can see, counted as the kernel counts them against the limit.
[[nodiscard]] long TasksOfUser(uid_t user);

// The user has `tasks` processes and threads of the `limit` (RLIMIT_NPROC; negative for no
// limit) that the kernel lets it have: too few are left for a page process.
[[nodiscard]] std::optional<LaunchProblem> ProcessLimitProblem(long tasks, long limit);

// Every check above, on this process's environment, folders, display and limit; the first
// problem found.
[[nodiscard]] std::optional<LaunchProblem> LaunchCheck();

}  // namespace platform
