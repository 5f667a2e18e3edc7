#include "VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace window_gtk_tests {

namespace {

pid_t Spawn(const std::vector<std::string>& arguments, const posix_spawn_file_actions_t* actions) {
  std::vector<char*> argv;
  for (const auto& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0) {
    return -1;
  }
  return pid;
}

void Stop(pid_t pid) {
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
}

// Xvfb writes the display number it chose, then a newline, once it accepts clients.
std::string ReadDisplayNumber(int readEnd) {
  std::string text;
  std::array<char, 16> chunk{};
  while (text.empty() || text.back() != '\n') {
    pollfd ready{readEnd, POLLIN, 0};
    if (::poll(&ready, 1, 15000) != 1) {
      return {};
    }
    const ssize_t got = ::read(readEnd, chunk.data(), chunk.size());
    if (got <= 0) {
      return {};
    }
    text.append(chunk.data(), static_cast<std::size_t>(got));
  }
  text.pop_back();
  return text;
}

}  // namespace

VirtualDisplay::VirtualDisplay(const std::string& screen) {
  std::array<int, 2> pipeEnds{};
  if (::pipe(pipeEnds.data()) != 0) {
    throw std::runtime_error("no pipe for Xvfb");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  server_ =
      Spawn({"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-screen", "0", screen, "-nolisten", "tcp"},
            &actions);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  const std::string number = server_ > 0 ? ReadDisplayNumber(pipeEnds[0]) : "";
  ::close(pipeEnds[0]);
  if (number.empty()) {
    if (server_ > 0) {
      Stop(server_);
    }
    throw std::runtime_error("Xvfb did not start (Debian package xvfb)");
  }
  name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() { Stop(server_); }

int RunProgram(const std::vector<std::string>& arguments) {
  const pid_t pid = Spawn(arguments, nullptr);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
    return -1;
  }
  return WEXITSTATUS(status);
}

RunningProgram::RunningProgram(const std::vector<std::string>& arguments) : pid_(Spawn(arguments, nullptr)) {
  ended_ = pid_ < 0;
}

// A user's keys or clicks are let to finish: stopped half way, a key would stay held down.
RunningProgram::~RunningProgram() {
  for (int waited = 0; !Ended() && waited < 500; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!ended_) {
    Stop(pid_);
  }
}

bool RunningProgram::Ended() {
  if (!ended_ && ::waitpid(pid_, nullptr, WNOHANG) == pid_) {
    ended_ = true;
  }
  return ended_;
}

}  // namespace window_gtk_tests
