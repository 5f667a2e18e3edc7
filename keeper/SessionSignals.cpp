#include "keeper/SessionSignals.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>

namespace keeper {

namespace {

constexpr std::array<int, 3> kSessionEnd{SIGTERM, SIGHUP, SIGINT};

sigset_t SessionEnd() {
  sigset_t set{};
  ::sigemptyset(&set);
  for (const int signal : kSessionEnd) {
    ::sigaddset(&set, signal);
  }
  return set;
}

sigset_t Handled() {
  sigset_t set = SessionEnd();
  ::sigaddset(&set, SIGCHLD);
  return set;
}

}  // namespace

bool IsSessionEnd(int signal) { return signal == SIGTERM || signal == SIGHUP || signal == SIGINT; }

SessionSignals::SessionSignals() {
  const sigset_t handled = Handled();
  ::sigprocmask(SIG_BLOCK, &handled, nullptr);
  descriptor_ = ::signalfd(-1, &handled, SFD_CLOEXEC | SFD_NONBLOCK);
}

SessionSignals::~SessionSignals() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);
  }
}

bool SessionSignals::SessionEndPending() const {
  sigset_t pending{};
  ::sigpending(&pending);
  return std::ranges::any_of(kSessionEnd, [&](int signal) { return ::sigismember(&pending, signal) == 1; });
}

std::vector<int> SessionSignals::Take() const {
  std::vector<int> signals;
  for (;;) {
    signalfd_siginfo info{};
    const ssize_t got = ::read(descriptor_, &info, sizeof info);
    if (got == static_cast<ssize_t>(sizeof info)) {
      signals.push_back(static_cast<int>(info.ssi_signo));
    } else if (got >= 0 || errno != EINTR) {
      return signals;
    }
  }
}

void SessionSignals::InForkedChild() const {
  ::close(descriptor_);
  sigset_t child{};
  ::sigemptyset(&child);
  ::sigaddset(&child, SIGCHLD);
  ::sigprocmask(SIG_UNBLOCK, &child, nullptr);
}

void UnblockSessionEnd() {
  const sigset_t session_end = SessionEnd();
  ::sigprocmask(SIG_UNBLOCK, &session_end, nullptr);
}

}  // namespace keeper
