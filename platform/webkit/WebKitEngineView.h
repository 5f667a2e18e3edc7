#pragma once
// The engine's inside, shared by the files it is made of: the two web views, what each is
// doing, and the visit in hand. WebKitEngine.cpp holds what WebKit and the control call;
// WebKitEngineProcesses.cpp the views' page processes (their start, the probe of a view a
// visit left, the check before a launch); WebKitEngineVisits.cpp the visits (which view
// shows one, its request, its load's progress and end, what a lost one does).

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <webkit2/webkit2.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/webkit/KeySecondPasses.h"
#include "platform/webkit/NetworkProcessWatch.h"
#include "platform/webkit/NoSandboxPage.h"
#include "platform/webkit/PageDialogs.h"
#include "platform/webkit/PageMemoryWatch.h"
#include "platform/webkit/PageProcessTurns.h"
#include "platform/webkit/ReadyWebViews.h"
#include "platform/webkit/RequestRate.h"
#include "platform/webkit/WebKitContext.h"
#include "platform/webkit/WebKitEngine.h"
#include "platform/webkit/WebKitSandbox.h"

namespace platform {

// A process left by a visit that has not shown the empty page by then is held by its page;
// so is one that has not taken a visit's load by then.
inline constexpr std::chrono::milliseconds kProbeAtMost{1500};

// How a page process ended, in words for standard error.
[[nodiscard]] const char* TerminationCause(WebKitWebProcessTerminationReason reason);

// The browser's two web views and what they are doing for the visits. The first view
// starts its page process at creation, while the program is still starting; the second
// starts its own in time for the first step. From then on they take turns as
// PageProcessTurns says: a visit goes to the view waiting with its process idle, and the
// view it leaves is probed with the empty page, keeping its process when that answers.
struct WebKitEngine::View {
  // Sent: the request is on its way, and what ends meanwhile is the load it replaces.
  enum class Load { Sent, Started, Ended };

  // One web view: every signal of it is connected to its slot, in Listen().
  struct Slot {
    View* engine = nullptr;
    int index = 0;
    WebKitWebView* web_view = nullptr;
    std::unique_ptr<PageDialogs> dialogs;
    bool empty_page_loads = false;  // at its process's start or for a probe
    bool running = false;           // its page process has started and not ended since
    sigc::connection watch;         // of that load, or a start due
    std::unique_ptr<SandboxTrial> launch_check;
    sigc::connection check_watch;
    RequestRate requests;  // started by its pages
  };

  // `start_problem`: the verdict of the trial at the start.
  View(TWebBrowser_V1& browser, const std::optional<LaunchProblem>& start_problem);
  ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;
  View(View&&) = delete;
  View& operator=(View&&) = delete;

  void Listen(Slot& slot);
  [[nodiscard]] bool IsShown(const Slot& slot) const { return slot.index == turns.Shown(); }
  Slot& ShownSlot() { return slots.at(turns.Shown()); }

  // WebKit starts a page process at a view's first load; an empty page starts it early.
  // Nothing of that load reaches the control, and a visit asked for meanwhile is sent once
  // it has ended.
  void StartProcess(Slot& slot);
  // Loads the empty page in the slot's view; `not_in_time` runs when it has not loaded in time.
  void LoadEmptyPage(Slot& slot, std::chrono::milliseconds at_most, void (View::*not_in_time)(Slot&));
  void EmptyPageLoaded(Slot& slot);
  void StartTimedOut(Slot& slot);
  void Probe(Slot& slot);
  void ProbeTimedOut(Slot& slot);
  // A page the visit left that still raises dialogs holds its process: no need to wait for
  // the probe's time to pass, while each dialog takes the program's own time from the next
  // visit.
  void DialogWhileLeft(Slot& slot) const;
  void BackgroundProcessEnded(Slot& slot, WebKitWebProcessTerminationReason reason);
  // From the first step on, a view not shown keeps a process running, and an idle one
  // starts its process again.
  void WantStandby();
  void StartStandby();
  // WebKit ends the program when a page process fails to start, so before each launch a
  // trial sandbox runs beside the main loop: `launch` follows when it passed, `refused`
  // with the reason when it did not.
  void CheckLaunch(Slot& slot, void (View::*launch)(Slot&),
                   void (View::*refused)(Slot&, const LaunchProblem&));
  void CheckedStart(Slot& slot) { CheckLaunch(slot, &View::StartProcess, &View::StartRefused); }
  void StartRefused(Slot& slot, const LaunchProblem& why);
  void SendChecked(Slot& slot);
  // The visit due cannot have a page process: the browser area says so, and the next visit
  // tries again.
  void VisitRefused(Slot& slot, const LaunchProblem& why);
  void HideNotice();
  void StartAgain(std::optional<int> view);

  void Visit(const std::string& next_address);
  // At a step, a network process slow to answer is replaced before the visit is sent.
  void ReplaceANetworkProcessThatIsHeld();
  // A page that buries the network process only at the step has it replaced a little later,
  // when the visit's page has not come by then.
  void LookAtTheNetworkProcessAgainLater();
  // The walk has begun: the network process is watched, and the view for the later visits
  // is to start its process in time for the first step.
  void FirstVisited();
  // Shows the view of `turn` in place of `from`.
  void Switch(Slot& from, const PageProcessTurns::Turn& turn);
  // Probes the view `turn` left, after the visit's request has gone to WebKit: the empty
  // page tears down the page the view left, a thousand frames perhaps, and the network
  // process is told of each, which must not come before the request.
  void ProbeLeft(const PageProcessTurns::Turn& turn);
  // Sends the oldest visit not yet sent, unless the one before is still on its way.
  void SendNext();
  void RequestOut();
  void Send();
  // Hands a progress to the control once per change.
  void Report(int progress);
  void Started();
  void Unanswered();
  void Committed();
  void Ended();
  // The load in progress, if any, will not end by itself.
  void EndLoad();
  void ProcessEnded(WebKitWebProcessTerminationReason reason);
  // The network process was stopped for not answering: the load it held fails, and is sent
  // again.
  void NetworkProcessStopped();
  // The network process is held or slow while a page is shown: when that page floods it
  // with requests, it is burying the process, and its scripts, which send them, are stopped;
  // it stays shown as it is. False when it does not, or when no page of a visit is shown
  // (the page before, gone at the step, may have buried it).
  bool StillThePageBurying();
  // The slot's pages have started more requests in the last second than any ordinary page.
  [[nodiscard]] static bool Floods(const Slot& slot);
  // A load sent to a process that then ended, or cancelled by the network layer on its own,
  // is lost; it is sent again while it has been sent again fewer than `times`. True when so.
  bool SendAgain(int times);

  static void OnEstimatedProgress(WebKitWebView* web_view, GParamSpec* property, Slot* slot);
  static void OnLoadChanged(WebKitWebView* web_view, WebKitLoadEvent event, Slot* slot);
  static gboolean OnLoadFailed(WebKitWebView* web_view, WebKitLoadEvent event, char* uri, GError* error,
                               Slot* slot);
  static void OnResourceLoadStarted(WebKitWebView* web_view, WebKitWebResource* resource,
                                    WebKitURIRequest* request, Slot* slot);
  static gboolean OnScriptDialog(WebKitWebView* web_view, WebKitScriptDialog* dialog, Slot* slot);
  static void OnWebProcessTerminated(WebKitWebView* web_view, WebKitWebProcessTerminationReason reason,
                                     Slot* slot);

  TWebBrowser_V1& control;
  WebKitContext context;
  ReadyWebViews views{context.Get()};
  KeySecondPasses key_passes{{views.Get(0), views.Get(1)}};
  NetworkProcessWatch network_watch{context.Get(), [this] { NetworkProcessStopped(); },
                                    [this] { return StillThePageBurying(); }};
  bool network_stopped = false;  // the next failure of the shown load is the stopped process's
  sigc::connection network_look;
  PageProcessTurns turns;
  std::array<Slot, PageProcessTurns::kViews> slots;
  Gtk::Box box;
  PageMemoryWatch memory_watch;
  std::optional<int> last_progress;
  std::deque<std::string> unsent;   // visits asked for and not yet sent, oldest first
  std::string address;              // of the latest visit sent
  Load load = Load::Ended;          // of the latest visit
  std::uint64_t kills_at_send = 0;  // by the memory watch, when the latest request was sent
  int sent_again = 0;               // how often the latest visit's request has been sent again
  bool page_shown = false;          // the shown view's process has shown a page of a visit
  bool page_loaded = false;         // the latest visit's page has loaded whole
  bool committed = false;           // the latest request's page has come
  bool visited = false;
  bool standby_wanted = false;  // the view for later visits is to have its process running
  sigc::connection standby_due;
  sigc::connection request_out;  // the latest request may still be on its way
  sigc::connection send_again;
  sigc::connection unanswered;  // the latest request has not been taken by the page process yet
  std::unique_ptr<NoSandboxPage> launch_notice;  // shown for a visit whose process could not start
};

}  // namespace platform
