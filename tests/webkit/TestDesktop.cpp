/*
 * Gives the test process a home and, on demand, a screen of its own. SetUp points the user's
 * folder variables into one temporary folder, which has to happen before a library reads and
 * caches them; TearDown deletes that folder. RequireDisplay starts Xvfb, exports the display
 * number it reports and only then starts GTK, which picks its display from that variable. A
 * failure on the way to a working display throws.
 */
#include "TestDesktop.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <glib-unix.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>
#include <sys/prctl.h>

#include <array>
#include <csignal>
#include <stdexcept>
#include <string>

#include "platform/gtk/GObjectPtr.h"

namespace webkit_tests {

namespace {

std::filesystem::path MakeHome() {
  g_autofree char* folder = g_dir_make_tmp("webkit-tests-XXXXXX", nullptr);
  if (!folder) {
    throw std::runtime_error("no temporary folder for the test home");
  }
  // The path copies the characters before g_autofree releases the buffer.
  return folder;
}

void PointUserFoldersAt(const std::filesystem::path& home) {
  const std::array<std::pair<const char*, const char*>, 6> folders{{{"HOME", ""},
                                                                    {"XDG_DATA_HOME", "share"},
                                                                    {"XDG_CACHE_HOME", "cache"},
                                                                    {"XDG_CONFIG_HOME", "config"},
                                                                    {"XDG_STATE_HOME", "state"},
                                                                    {"XDG_RUNTIME_DIR", "run"}}};
  for (const auto& [variable, name] : folders) {
    // Joining with an empty name gives the home folder itself, so HOME needs no case of its own.
    const auto folder = home / name;
    std::filesystem::create_directories(folder);
    // The XDG rules want the runtime folder open to its owner alone, hence mode 0700.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    g_setenv(variable, folder.c_str(), TRUE);
  }
}

// A test that crashes must not leave its X server behind.
void EndWithParent(gpointer /*unused*/) { prctl(PR_SET_PDEATHSIG, SIGTERM); }

// An Xvfb server on the first free display number, which it reports through a pipe.
struct Display {
  Display() {
    g_autoptr(GError) error = nullptr;
    int ends[2];
    // Close-on-exec keeps both ends out of other child processes; Xvfb gets the write end only
    // through the launcher.
    if (!g_unix_open_pipe(ends, FD_CLOEXEC, &error)) {
      throw std::runtime_error(error->message);
    }
    platform::GObjectPtr<GSubprocessLauncher> launcher(
        g_subprocess_launcher_new(static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_SILENCE |
                                                                G_SUBPROCESS_FLAGS_STDERR_SILENCE)));
    // The launcher now owns the write end and hands it to the child as descriptor 3, the number
    // given to -displayfd below.
    g_subprocess_launcher_take_fd(launcher.get(), ends[1], 3);
    // Runs in the child between fork and exec, so it may make only async-signal-safe calls. The
    // request outlives the exec, and it is tied to the thread that starts the server.
    g_subprocess_launcher_set_child_setup(launcher.get(), EndWithParent, nullptr, nullptr);
    server.reset(g_subprocess_launcher_spawn(launcher.get(), &error, "Xvfb", "-displayfd", "3", "-screen",
                                             "0", "1280x800x24", "-nolisten", "tcp", "-noreset", nullptr));
    // While a write end stayed open here, the read loop would never see end of file if Xvfb quit
    // without reporting, and would wait forever.
    launcher.reset();  // closes our copy of the write end
    if (!server) {
      g_close(ends[0], nullptr);
      throw std::runtime_error(std::string("Xvfb did not start: ") + error->message);
    }
    std::string number;
    char digit = 0;
    // Blocks until the server has picked its number, which also means it is ready. A reply of "99"
    // and a newline becomes DISPLAY=:99; end of file at once leaves the number empty.
    while (read(ends[0], &digit, 1) == 1 && digit != '\n') {
      number += digit;
    }
    g_close(ends[0], nullptr);
    if (number.empty()) {
      throw std::runtime_error("Xvfb reported no display");
    }
    g_setenv("DISPLAY", (":" + number).c_str(), TRUE);
  }
  ~Display() {
    g_subprocess_force_exit(server.get());
    // Reaps the killed server, so no zombie is left.
    g_subprocess_wait(server.get(), nullptr, nullptr);
  }
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  platform::GObjectPtr<GSubprocess> server;
};

}  // namespace

const std::filesystem::path& TestDesktop::Home() {
  // Made on the first call and the same from then on, so SetUp and TearDown work on one folder.
  static const std::filesystem::path home = MakeHome();
  return home;
}

void TestDesktop::SetUp() { PointUserFoldersAt(Home()); }

void TestDesktop::TearDown() {
  std::error_code ignored;
  std::filesystem::remove_all(Home(), ignored);
}

void RequireDisplay() {
  // The order of these two statics matters: the display sets DISPLAY before GTK reads it. If
  // either throws, it stays uninitialized and the next call tries it again.
  [[maybe_unused]] static const Display display;
  [[maybe_unused]] static const bool gtk_started = [] {
    if (!gtk_init_check(nullptr, nullptr)) {
      throw std::runtime_error("GTK cannot open the test display");
    }
    // GTK was started through its C function, so the gtkmm wrappers still have to be registered.
    Gtk::Main::init_gtkmm_internals();
    return true;
  }();
}

}  // namespace webkit_tests
