#pragma once
// The page processes' policy: which of the browser's two web views shows the next page,
// and when a view's page process is replaced. The views take turns. One shows the latest
// visit; the other waits with its process idle on an empty page and takes the next visit
// at once, so no page can hold up the next one. The view a visit leaves loads the empty
// page in its process: answered in time, the process is healthy and the view waits for the
// visit after; not answered in time (its page holds it), or ended (crashed, or stopped for
// its memory), the process is replaced. A process so lives across visits, and a new one
// starts only after a page held or ended one. Pure: the engine says what happened and does
// what the answers say.

#include <array>
#include <optional>

namespace platform {

class PageProcessTurns {
 public:
  static constexpr int kViews = 2;

  enum class State {
    Idle,      // no process, and none being started
    Starting,  // a new process loads the empty page
    Waiting,   // its process has shown the empty page and is idle
    Shown,     // shows the latest visit
    Probed,    // left by a visit: its process is asked to load the empty page
  };

  struct Turn {
    int view = 0;              // shows the visit
    std::optional<int> probe;  // left by the visit: load the empty page in it, in time
  };

  // The first view starts its process at creation; the other only after the first page.
  PageProcessTurns() = default;

  [[nodiscard]] State StateOf(int view) const { return states_.at(view); }
  [[nodiscard]] int Shown() const { return shown_; }

  // The view for the next visit: the waiting one; else the shown one when its page has
  // answered (`shown_answers`: its process is not held by a script at the load); else one
  // starting, whose start the visit waits for; else the shown one, whose page the visit
  // replaces.
  [[nodiscard]] Turn Visit(bool shown_answers = false);
  // The view's process has shown the empty page, at its start or for a probe.
  void EmptyPageLoaded(int view);
  // A view not shown is to have its process running: the view whose process is to start
  // now, if one is idle.
  [[nodiscard]] std::optional<int> StandbyDue();
  // The probed view's process did not answer in time: true when it is to be replaced.
  [[nodiscard]] bool ProbeTimedOut(int view);
  // The view's process ended by itself or was killed for its memory: the view whose process
  // is to start now, if any. A view not shown starts again, once between two visits so that
  // a process that cannot start is not started over and over; when the shown view's ended,
  // the other starts if it is idle, and the shown one's next load starts a new process.
  [[nodiscard]] std::optional<int> ProcessEnded(int view);
  // No process could be started for the view; the next page loaded tries again.
  void StartFailed(int view);

 private:
  [[nodiscard]] int NextView(bool shown_answers) const;
  [[nodiscard]] std::optional<int> ViewIn(State state) const;

  std::array<State, kViews> states_{State::Starting, State::Idle};
  std::array<bool, kViews> started_again_{};  // since the latest visit
  int shown_ = 0;
  bool visited_ = false;
};

}  // namespace platform
