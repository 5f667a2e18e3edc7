#pragma once
// The session's end signals (SIGTERM, SIGHUP, SIGINT) and SIGCHLD, blocked from the
// keeper's first instant and read from a descriptor: none can end the keeper by its
// default action, and each is handled on the keeper's loop. A process forked from here
// starts with them blocked, so a signal in its first instant waits for its handlers.

#include <vector>

namespace keeper {

class SessionSignals {
 public:
  SessionSignals();
  // The signals stay blocked to the process's end: one that comes as the keeper ends is
  // answered by that end.
  ~SessionSignals();
  SessionSignals(const SessionSignals&) = delete;
  SessionSignals& operator=(const SessionSignals&) = delete;

  [[nodiscard]] int Descriptor() const { return descriptor_; }
  // Whether a session's end signal has come and is not yet taken.
  [[nodiscard]] bool SessionEndPending() const;
  // The signals that have come since the last call, in order.
  [[nodiscard]] std::vector<int> Take() const;

  // In a forked child: the descriptor closes and SIGCHLD comes again (GLib watches WebKit's
  // processes with it); the session's end signals stay blocked until the child unblocks them.
  void InForkedChild() const;

 private:
  int descriptor_ = -1;
};

[[nodiscard]] bool IsSessionEnd(int signal);

// In a child that has no handlers of its own for them: the session's end signals end it
// by their default action.
void UnblockSessionEnd();

}  // namespace keeper
