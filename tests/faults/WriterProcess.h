#pragma once
// Running a copy of position_writer as a child process: to kill it in the middle of a
// write, to run it as a user without rights, or with a limit on the size of files it writes.

#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace faults_tests {

inline constexpr uid_t Nobody = 65534;

struct ChildSetup {
  bool as_nobody = false;                 // as root, become uid/gid 65534 with no groups
  std::optional<rlim_t> file_size_limit;  // a write past it fails (SIGXFSZ ignored)
};

// A running writer; killed and reaped when dropped.
class WriterProcess {
 public:
  WriterProcess(const std::string& writer, const std::vector<std::string>& args, ChildSetup setup = {}) {
    std::array<int, 2> output{};
    if (::pipe(output.data()) != 0) {
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test that crashed
      ::dup2(output[1], STDOUT_FILENO);
      ::close(output[0]);
      ::close(output[1]);
      Exec(writer, args, setup);
    }
    ::close(output[1]);
    output_ = output[0];
  }
  ~WriterProcess() {
    if (pid_ > 0) {
      Kill();
    }
    if (output_ >= 0) {
      ::close(output_);
    }
  }
  WriterProcess(const WriterProcess&) = delete;
  WriterProcess& operator=(const WriterProcess&) = delete;
  WriterProcess(WriterProcess&&) = delete;
  WriterProcess& operator=(WriterProcess&&) = delete;

  [[nodiscard]] bool Started() const { return pid_ > 0; }

  // Kills it with SIGKILL; the wait status.
  int Kill() {
    ::kill(pid_, SIGKILL);
    return Wait();
  }

  // Waits for it to end on its own; the wait status.
  int Wait() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
  }

  // Everything it printed, once it has ended or closed its output.
  std::string Output() {
    std::string text;
    std::array<char, 4096> buffer{};
    while (true) {
      const ssize_t got = ::read(output_, buffer.data(), buffer.size());
      if (got > 0) {
        text.append(buffer.data(), static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        return text;
      }
    }
  }

 private:
  [[noreturn]] static void Exec(const std::string& writer, const std::vector<std::string>& args,
                                const ChildSetup& setup) {
    if (setup.as_nobody && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) {
      ::_exit(127);
    }
    if (setup.file_size_limit) {
      const rlimit limit{*setup.file_size_limit, *setup.file_size_limit};
      ::signal(SIGXFSZ, SIG_IGN);  // stays ignored across exec, so the write fails instead
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char*> argv{const_cast<char*>(writer.c_str())};
    for (const auto& arg : args) {
      argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    ::execv(writer.c_str(), argv.data());
    ::_exit(127);
  }

  pid_t pid_ = -1;
  int output_ = -1;
};

// What one store said and how the writer ended.
struct StoreOutcome {
  std::string output;
  int exit_code = -1;
};

// Runs "position_writer once LAST NEXT" to its end.
inline StoreOutcome StoreOnce(const std::string& writer, int last_index, int next_index,
                              ChildSetup setup = {}) {
  WriterProcess process(writer, {"once", std::to_string(last_index), std::to_string(next_index)}, setup);
  std::string output = process.Output();
  const int status = process.Wait();
  return {std::move(output), WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

}  // namespace faults_tests
