#include "keeper/Keeper.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string_view>
#include <utility>

#include "keeper/KeeperTexts.h"
#include "keeper/StoredPosition.h"
#include "platform/inifile/FileDescriptor.h"

namespace keeper {

namespace {

// A process of the keeper's: the window's, or the box that tells why the walk ends.
struct Child {
  pid_t Pid = -1;
  platform::FileDescriptor Reports;  // the keeper's end of its channel
  bool Window = false;
  [[nodiscard]] bool Started() const { return Pid > 0; }
};

// Forks a child that runs `body` with its end of the channel and ends with what it returns.
// The child dies with the keeper: a SIGKILL of the keeper reaches it as SIGTERM, which it
// handles as a session's end.
Child Fork(const SessionSignals& signals, const std::function<int(platform::FileDescriptor)>& body) {
  std::array<int, 2> ends{};
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends.data()) != 0) {
    return {};
  }
  platform::FileDescriptor ours(ends[0]);
  platform::FileDescriptor theirs(ends[1]);
  const pid_t keeper = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ours.Close();
    signals.InForkedChild();
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != keeper) {
      ::raise(SIGTERM);  // the keeper was gone before the line above
    }
    std::exit(body(std::move(theirs)));  // NOLINT(concurrency-mt-unsafe): the child's only thread
  }
  if (pid < 0) {
    return {};
  }
  return {pid, std::move(ours)};
}

class Loop {
 public:
  Loop(const SessionSignals& signals, const KeptProgram& program) : signals_(signals), program_(program) {}

  int Run() {
    if (signals_.SessionEndPending()) {
      return 0;  // before any window's process: nothing to store
    }
    if (!StartWindow(nullptr)) {
      return 1;
    }
    for (;;) {
      Wait();
      for (const int signal : signals_.Take()) {
        if (IsSessionEnd(signal)) {
          if (const auto status = CarryOut(state_.OnSessionSignal(signal), signal)) {
            return *status;
          }
        }
      }
      TakeRecords();
      if (const auto status = ChildEnded()) {
        return *status;
      }
    }
  }

 private:
  void Wait() {
    std::array<pollfd, 2> watched{{{signals_.Descriptor(), POLLIN, 0}, {child_.Reports.Get(), POLLIN, 0}}};
    if (!child_.Reports.IsOpen()) {
      watched[1].fd = -1;
    }
    ::poll(watched.data(), watched.size(), -1);
  }

  // Every record that has come; the channel closes once the child's end of it is gone.
  void TakeRecords() {
    std::array<char, 4096> buffer{};
    while (child_.Reports.IsOpen()) {
      const ssize_t got = ::recv(child_.Reports.Get(), buffer.data(), buffer.size(), MSG_DONTWAIT);
      if (got > 0) {
        if (const auto record = Decode(std::string_view(buffer.data(), static_cast<std::size_t>(got)))) {
          state_.OnRecord(*record, program_.Now());
        }
      } else if (got == 0) {
        child_.Reports.Close();
      } else if (errno != EINTR) {
        return;
      }
    }
  }

  // The program's exit status once the child's end ends it.
  std::optional<int> ChildEnded() {
    int status = 0;
    const pid_t ended = ::waitpid(child_.Pid, &status, WNOHANG);
    if (ended == 0 || (ended < 0 && errno == EINTR)) {
      return std::nullopt;
    }
    TakeRecords();  // what it said before it went
    child_.Pid = -1;
    if (ended > 0 && WIFSIGNALED(status)) {
      const int signal = WTERMSIG(status);
      return CarryOut(state_.OnKilled(signal, program_.Now()), signal);
    }
    return CarryOut(state_.OnExited(ended > 0 ? WEXITSTATUS(status) : 1), 0);
  }

  // Carries out a decision; the program's exit status when it ends the program.
  std::optional<int> CarryOut(const Decision& decision, int signal) {
    if (decision.Act == Action::kNone) {
      return std::nullopt;
    }
    if (decision.Act == Action::kPassOnSignal) {
      if (child_.Started()) {
        ::kill(child_.Pid, decision.Value);
      }
      return std::nullopt;
    }
    if (signal != 0 && child_.Window) {
      std::cerr << DeathLine(program_.Title, signal, decision, state_.LastReport()) << std::endl;
    }
    const bool stored = !decision.Store || StoreReportedPosition(*state_.LastReport(), program_.Title);
    switch (decision.Act) {
      case Action::kRestart:
        return StartWindow(&*state_.LastReport()) ? std::nullopt : std::optional(1);
      case Action::kGiveUp:
        return StartBox(WhyTheWalkEnds(signal, decision)) ? std::nullopt : std::optional(1);
      default:
        return stored ? decision.Value : 1;
    }
  }

  bool StartWindow(const platform::WalkReport* resume) {
    child_ = {};  // its channel closes before the fork, so the new child holds none of it
    const pid_t keeper = ::getpid();
    child_ = Fork(signals_, [&](platform::FileDescriptor channel) {
      return program_.Window({resume, channel.Get(), keeper});
    });
    child_.Window = true;
    if (!child_.Started()) {
      std::cerr << program_.Title << ": the window's process could not be started (" << std::strerror(errno)
                << ")." << std::endl;
    }
    return child_.Started();
  }

  bool StartBox(const std::string& text) {
    child_ = {};
    child_ = Fork(signals_, [&](platform::FileDescriptor /*channel*/) {
      UnblockSessionEnd();
      program_.TellWhy(text);
      return 1;
    });
    return child_.Started();
  }

  const SessionSignals& signals_;
  const KeptProgram& program_;
  KeeperState state_;
  Child child_;
};

}  // namespace

int Keep(const SessionSignals& signals, const KeptProgram& program) { return Loop(signals, program).Run(); }

}  // namespace keeper
