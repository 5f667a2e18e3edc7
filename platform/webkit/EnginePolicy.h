#pragma once
// What the browser engine does, event by event: which view takes each visit and when its
// request goes out, what a lost load, an ended page process or a held network process
// does, when a view's process starts, is probed or is replaced. Its state is three explicit
// ones: the visit in hand (VisitLife), each view's process (PageProcessTurns) and the
// network process (Network below); the tries of a lost load are LoadRetries'. Pure: the
// WebKit side turns the views' signals into these events and does what EngineActions asks;
// every time limit runs on the clock given, which a test drives by hand.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/forms/Clock.h"
#include "platform/webkit/EngineActions.h"
#include "platform/webkit/LaunchProblem.h"
#include "platform/webkit/LoadRetries.h"
#include "platform/webkit/PageProcessTurns.h"
#include "platform/webkit/RequestRate.h"
#include "platform/webkit/VisitLife.h"

namespace platform {

class EnginePolicy {
 public:
  static constexpr int kViews = PageProcessTurns::kViews;
  // A process left by a visit that has not shown the empty page by then is held by its page;
  // so is one that has not taken a visit's load by then. WebKit's own word on it,
  // is-web-process-responsive, comes 3 s after a load reaches a held process (WebKitGTK
  // 2.50.6), and never without one: twice this.
  static constexpr std::chrono::milliseconds kProbeAtMost{1500};
  // A new process that has not shown the empty page by then is given up.
  static constexpr std::chrono::milliseconds kStartAtMost{3000};
  // A process waiting for the next visit is replaced once its heaps hold this much more than
  // when it had just started: what pages leave behind is not given back, and each process
  // grew from 24 MiB fresh, about 40 after a page, to about 190 after 250 pages of the long
  // walk (WebKitGTK 2.50.6). Read once the page left has let go of what it frees (within half
  // a second of its probe there), off the path of every visit.
  static constexpr std::uint64_t kMemoryMargin = std::uint64_t{24} << 20;
  static constexpr std::chrono::milliseconds kMemorySettles{1000};

  enum class ProcessEnd { Crashed, OverMemoryLimit, ByTheProgram };

  // The network process, as far as the visits are concerned.
  // While it is not answering, no request goes out, and a load lost before its page came is
  // sent again.
  enum class Network {
    Answering,   // as far as is known
    Stopping,    // held: the shown page lets go of its loads first
    Restarting,  // stopped: the next one has not answered yet, and the page processes may
                 // not all know yet that the old one is gone
  };

  // The walk's part in the standby: the view for the later visits starts its process only
  // once the walk has begun, in time for the first step.
  enum class Walk { NotBegun, FirstVisited, StandbyWanted };

  // `start_problem`: the verdict of the checks at the program's start. Without one the first
  // view's process starts at once; without the sandbox no process ever starts, and no visit
  // is to be asked for; with another cause, the first visit checks again.
  EnginePolicy(Clock& clock, EngineActions& actions, const std::optional<LaunchProblem>& start_problem);
  ~EnginePolicy();
  EnginePolicy(const EnginePolicy&) = delete;
  EnginePolicy& operator=(const EnginePolicy&) = delete;
  EnginePolicy(EnginePolicy&&) = delete;
  EnginePolicy& operator=(EnginePolicy&&) = delete;

  // The control asks for a visit: `address` is to be shown.
  void Visit(const std::string& address);

  // What a view tells of its loads.
  void Progress(int view, int percent);
  void LoadStarted(int view);
  void LoadCommitted(int view);
  // `still_loading`: another load goes on in the view (the end is of a load it cut short).
  void LoadFinished(int view, bool still_loading);
  // A load failed; `cancelled_on_its_own`: by the network layer, with nothing learnt of the
  // server. True when the failure stands and is to be told on the view; false when nothing
  // is to be shown for it.
  [[nodiscard]] bool LoadFailed(int view, bool cancelled_on_its_own);
  void ProcessEnded(int view, ProcessEnd how);
  // A page's script raised a dialog (not the one of leaving the page).
  void DialogRaised(int view);
  // A page of the view started a request: a fetch, an image, a frame.
  void RequestStarted(int view);
  // The check before a launch for `view` ended: `why` it failed, nothing when it passed.
  void LaunchChecked(int view, const std::optional<LaunchProblem>& why);

  // What the network process's watch tells: its answers say it may be buried.
  void NetworkProcessMayBeBuried();
  // The stop asked for by StopNetworkProcessOnceQuiet is over; `stopped`: a process was.
  void NetworkProcessStopped(bool stopped);
  // The network process started after a stop has answered.
  void NetworkProcessStarted();
  // Its answers matter now: from a step until that step's page has come, while a page
  // floods it with requests, and while it is being stopped.
  [[nodiscard]] bool NetworkAnswersMatter() const;

  // What it is in.
  [[nodiscard]] int Shown() const { return turns_.Shown(); }
  [[nodiscard]] VisitLife::State VisitState() const { return visit_.Now(); }
  [[nodiscard]] PageProcessTurns::State ProcessState(int view) const { return turns_.StateOf(view); }
  [[nodiscard]] Network NetworkState() const { return network_; }

 private:
  using Alarm = std::unique_ptr<Clock::Alarm>;

  // Visits (EnginePolicyVisits.cpp); the network process (EnginePolicyNetwork.cpp).
  void Switch(int to);
  void SendNext();
  void Send();
  void RequestOut();
  void Unanswered();
  // A visit the shown view cannot take now goes to the view whose process waits idle, if
  // there is one: true when it went.
  bool MoveToTheWaitingView();
  bool SendAgain(LoadRetries::Cause cause);
  void EndLoad();
  void Report(int progress);
  void StopTheNetworkProcessAtTheStep(int left, PageProcessTurns::Turn& turn);
  [[nodiscard]] bool NetworkHeldAtTheStep(int shown);
  void WatchTheNetworkAfterTheStep();
  void StopTheNetworkProcessOnceQuiet();
  void NetworkProcessRestarts();
  void LookAtTheNetworkProcessAgain();
  [[nodiscard]] bool Floods(int view) const;
  [[nodiscard]] bool AnyFloods() const;
  [[nodiscard]] bool ShowsVisits(int view) const;

  // Page processes and their ends (EnginePolicyProcesses.cpp).
  void ShownProcessEnded(ProcessEnd how, PageProcessTurns::State was);
  void StartProcess(int view);
  void CheckLaunch(int view);
  void EmptyPageLoaded(int view);
  void ProcessStarted(int view);
  void StartTimedOut(int view);
  void Probe(int view);
  void ProbeTimedOut(int view);
  void ReplaceIfOverBudget(int view);
  void StartAgainSoon(std::optional<int> view);
  void WantStandby();
  void StartStandby();
  void VisitRefused(const LaunchProblem& why);
  [[nodiscard]] bool LoadsTheEmptyPage(int view) const;

  // Sets `alarm` to run `then` after `delay`; once it has run, `alarm` is empty again.
  void Arm(Alarm& alarm, std::chrono::milliseconds delay, std::function<void()> then);
  void Tell(const std::string& line) { actions_.Tell(line); }

  Clock& clock_;
  EngineActions& actions_;
  PageProcessTurns turns_;
  VisitLife visit_;
  LoadRetries retries_;
  Network network_ = Network::Answering;
  Walk walk_ = Walk::NotBegun;
  std::array<RequestRate, kViews> requests_;
  std::deque<std::string> asked_;  // visits asked for and not yet sent, oldest first
  std::string address_;            // of the visit in hand
  std::optional<int> last_progress_;
  std::uint64_t kills_at_send_ = 0;        // by the memory watch, when the visit in hand was sent
  std::array<Alarm, kViews> process_due_;  // a start's or a probe's time limit, or a start due
  std::array<std::optional<std::uint64_t>, kViews> fresh_memory_;  // of each view's process, at its start
  Alarm standby_due_;
  Alarm request_out_;  // the request in hand may still be on its way
  Alarm send_again_;
  Alarm unanswered_;  // the request in hand has not been taken by the page process yet
  Alarm network_look_;
  Alarm network_restart_;  // the new network process's first answer is waited for this long
};

}  // namespace platform
