#include "VirtualDisplay.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

namespace gtk_test_support {

namespace {

// A test that crashes must not leave its X server behind.
void EndWithParent(gpointer /*unused*/) { prctl(PR_SET_PDEATHSIG, SIGTERM); }

// Xvfb writes the display number it chose, then a newline, once it accepts clients;
// empty when it says nothing within 15 s.
std::string ReadDisplayNumber(int read_end) {
  std::string text;
  std::array<char, 16> chunk{};
  while (text.empty() || text.back() != '\n') {
    pollfd ready{read_end, POLLIN, 0};
    if (::poll(&ready, 1, 15000) != 1) {
      return {};
    }
    const ssize_t got = ::read(read_end, chunk.data(), chunk.size());
    if (got <= 0) {
      return {};
    }
    text.append(chunk.data(), static_cast<std::size_t>(got));
  }
  text.pop_back();
  return text;
}

// GTK on this display only: no accessibility bus or session bus of the user's desktop.
void PointGtkAt(const VirtualDisplay& display) {
  ::setenv("DISPLAY", display.Name().c_str(), 1);
  ::setenv("GDK_BACKEND", "x11", 1);
  ::setenv("NO_AT_BRIDGE", "1", 1);
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace

VirtualDisplay::VirtualDisplay(const std::string& screen) {
  g_autoptr(GError) error = nullptr;
  std::array<int, 2> ends{};
  if (!g_unix_open_pipe(ends.data(), FD_CLOEXEC, &error)) {
    throw std::runtime_error(std::string("no pipe for Xvfb: ") + error->message);
  }
  platform::GObjectPtr<GSubprocessLauncher> launcher(g_subprocess_launcher_new(
      static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_SILENCE | G_SUBPROCESS_FLAGS_STDERR_SILENCE)));
  g_subprocess_launcher_take_fd(launcher.get(), ends[1], 3);
  g_subprocess_launcher_set_child_setup(launcher.get(), EndWithParent, nullptr, nullptr);
  server_.reset(g_subprocess_launcher_spawn(launcher.get(), &error, "Xvfb", "-displayfd", "3", "-screen", "0",
                                            screen.c_str(), "-nolisten", "tcp", "-noreset", nullptr));
  launcher.reset();  // closes our copy of the write end
  if (!server_) {
    ::close(ends[0]);
    throw std::runtime_error(std::string("Xvfb did not start (Debian package xvfb): ") + error->message);
  }
  const std::string number = ReadDisplayNumber(ends[0]);
  ::close(ends[0]);
  if (number.empty()) {
    Stop();
    throw std::runtime_error("Xvfb reported no display");
  }
  name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() { Stop(); }

// Asked to end rather than killed, Xvfb removes its lock file and socket.
void VirtualDisplay::Stop() {
  g_subprocess_send_signal(server_.get(), SIGTERM);
  g_subprocess_wait(server_.get(), nullptr, nullptr);
}

void RequireDisplay(const std::string& screen) {
  static const VirtualDisplay display(screen);
  [[maybe_unused]] static const bool gtk_started = [] {
    PointGtkAt(display);
    if (!gtk_init_check(nullptr, nullptr)) {
      throw std::runtime_error("GTK cannot open the test display " + display.Name());
    }
    Gtk::Main::init_gtkmm_internals();
    return true;
  }();
}

}  // namespace gtk_test_support
