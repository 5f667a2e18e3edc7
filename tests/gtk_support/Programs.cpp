#include "gtk_support/Programs.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

namespace gtk_test_support {

namespace {

// The Debian package of each program the GUI tests run, for the message when it is missing.
std::string PackageOf(const std::string& program) {
  if (program == "import" || program == "convert") {
    return "imagemagick";
  }
  return program;  // xdotool, sh
}

pid_t Spawn(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const auto& argument : arguments) {
    // posix_spawnp takes the arguments as char* but does not change them.
    argv.push_back(const_cast<char*>(argument.c_str()));  // NOLINT(cppcoreguidelines-pro-type-const-cast)
  }
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (const int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ); error != 0) {
    ADD_FAILURE() << arguments[0] << " could not be run (" << std::strerror(error)
                  << "): install the Debian package " << PackageOf(arguments[0])
                  << " (bash scripts/setup.sh tests does)";
    return -1;
  }
  return pid;
}

void Stop(pid_t pid) {
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
}

}  // namespace

int RunProgram(const std::vector<std::string>& arguments) {
  const pid_t pid = Spawn(arguments);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
    return -1;
  }
  return WEXITSTATUS(status);
}

RunningProgram::RunningProgram(const std::vector<std::string>& arguments)
    : pid_(Spawn(arguments)), ended_(pid_ < 0) {}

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

}  // namespace gtk_test_support
