#pragma once
// The page processes' policy: which of the browser's two web views shows the next page,
// and what each view's page process is doing. The views take turns. One shows the visits;
// the other waits with its process idle on an empty page (the standby) and takes the next
// visit at once, so no page can hold up the next one. The view a visit leaves loads the
// empty page in its process (the probe): answered in time, the process is healthy and the
// view waits for the visit after; not answered in time (its page holds it), or ended
// (crashed, or stopped for its memory), the process is replaced. A process so lives across
// visits, and a new one starts only after a page held or ended one, or while the view waits
// with a process that has grown past its memory budget: off the path of every visit. Every
// new process is checked before its launch, for WebKit ends the program when one cannot
// start. Pure: the engine says what happened and does what the answers say.
//
// A view's process goes through these states; Next() is the table of transitions:
//
//   Idle      no process, and none being started
//   Checking  the check before a new process's launch runs
//   Starting  a new process loads the empty page
//   Queued    shown: the visit was sent to its new process before the empty page came; the
//             empty page's load comes first, and the visit's after it
//   Launching shown: the visit was sent to its new process, whose empty page has come or
//             was late, and its page has not come yet
//   Waiting   not shown: the process is idle on the empty page (the standby)
//   Shown     shows the visits
//   Probed    left by a visit: the process is to show the empty page in time

#include <array>
#include <optional>

namespace platform {

class PageProcessTurns {
 public:
  static constexpr int kViews = 2;

  enum class State { Idle, Checking, Starting, Queued, Launching, Waiting, Shown, Probed };

  enum class Event {
    StartDue,         // a new process is to start in it
    CheckPassed,      // the check before its launch passed
    CheckFailed,      // no process can start now
    EmptyPageLoaded,  // its process has shown the empty page
    StartTimedOut,    // its new process did not show the empty page in time
    Sent,             // a visit's request is sent to it while its process starts
    ProbeTimedOut,    // its process did not answer the probe in time: it is replaced
    OverBudget,       // its idle process holds more memory than its budget: it is replaced
    Chosen,           // it takes the visits from now on
    Left,             // another view takes the visits
    Committed,        // a page of a visit has come in it
    Ended,            // its process ended
  };

  struct Turn {
    int view = 0;              // shows the visit
    std::optional<int> probe;  // left by the visit: load the empty page in it, in time
  };

  // The state a view in `state` goes to on `event`, `shown` or not; nothing when the event
  // is ignored there.
  [[nodiscard]] static std::optional<State> Next(State state, Event event, bool shown);

  // The first view's process starts at creation (`first_starts`); the other's only after
  // the first page.
  explicit PageProcessTurns(bool first_starts = true);

  [[nodiscard]] State StateOf(int view) const { return states_.at(view); }
  [[nodiscard]] int Shown() const { return shown_; }
  // Takes `event` for `view`: true when its state had a transition for it.
  bool On(int view, Event event);

  // The view for the next visit: the waiting one; else the shown one when its page has
  // answered (`shown_answers`: its process is not held by a script at the load); else one
  // being started, whose start the visit waits for; else the shown one, whose page the
  // visit replaces.
  [[nodiscard]] Turn Visit(bool shown_answers = false);
  // A visit the shown view cannot take now (its process holds it, or has ended) goes to the
  // waiting view, if there is one.
  [[nodiscard]] std::optional<Turn> ToTheWaitingView();
  // A view not shown is to have its process running: the view whose process is to start
  // now, if one is idle.
  [[nodiscard]] std::optional<int> StandbyDue();
  // The view's process ended, by itself or killed for its memory: the view whose process is
  // to start now, if any. A view not shown starts again, once between two visits so that a
  // process that cannot start is not started over and over; when the shown view's ended,
  // the other starts if it is idle, and the shown one's next visit checks a new launch.
  [[nodiscard]] std::optional<int> ProcessEnded(int view);

 private:
  [[nodiscard]] int NextView(bool shown_answers) const;
  [[nodiscard]] std::optional<int> OtherIn(State state) const;
  Turn SwitchTo(int view);

  std::array<State, kViews> states_;
  std::array<bool, kViews> started_again_{};  // since the latest visit
  int shown_ = 0;
};

}  // namespace platform
