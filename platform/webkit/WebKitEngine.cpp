#include "platform/webkit/WebKitEngine.h"

#include <glibmm/main.h>
#include <gtkmm/box.h>

#include <array>
#include <chrono>
#include <cmath>
#include <deque>
#include <iostream>
#include <utility>

#include "platform/webkit/LoadFailure.h"
#include "platform/webkit/LocalPages.h"
#include "platform/webkit/NetworkProcessWatch.h"
#include "platform/webkit/NoSandboxPage.h"
#include "platform/webkit/PageDialogs.h"
#include "platform/webkit/PageMemoryLimit.h"
#include "platform/webkit/PageMemoryWatch.h"
#include "platform/webkit/ReadyWebViews.h"
#include "platform/webkit/WebKitContext.h"
#include "platform/webkit/WebKitSandbox.h"

namespace platform {

namespace {

constexpr int kProgressMax = 100;
constexpr int kLoadEnded = -1;
// A visit asked for while the page process starts waits for the start at most this long.
constexpr std::chrono::milliseconds kStartAtMost{3000};
// A process left by a visit that has not shown the empty page by then is held by its page.
constexpr std::chrono::milliseconds kProbeAtMost{1500};
// A visit follows the one before 5 s later at the earliest, unless the user speeds the walk
// up. The view for the later visits starts its process this long after the first visit, in
// good time for the first step and not while the program starts; a second visit that comes
// sooner starts it at once.
constexpr std::chrono::milliseconds kStandbyAfterFirstVisit{3500};
// A visit that follows another at once waits for the other's request this long at most.
constexpr std::chrono::milliseconds kRequestOutAtMost{1000};
// A visit whose request the network layer cancels on its own is sent again this often at
// most: on a busy machine the same race may well come back on the next try.
constexpr int kSendsAfterCancelAtMost = 3;
constexpr const char* kBlankPage = "about:blank";
// The network process answers a question within milliseconds unless a page has buried it
// in requests. At a visit step, a process this slow to answer is replaced before the visit
// is sent to it; so is a process slower than the longer time when the visit's page has still
// not come a while later (the page before may have buried it only at the step).
constexpr std::chrono::milliseconds kNetworkAnswerAtAStep{100};
constexpr std::chrono::milliseconds kNetworkAnswerAtMost{300};
constexpr std::chrono::milliseconds kNetworkLookAgainAfter{1000};
// How often a trial sandbox run before a launch is looked at.
constexpr std::chrono::milliseconds kCheckEvery{10};

const char* TerminationCause(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
      return "crashed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      return "used too much memory";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
      return "was stopped";
  }
  return "ended";
}

}  // namespace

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
  };

  View(TWebBrowser_V1& browser, std::optional<std::string> sandbox_problem);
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
  void BackgroundProcessEnded(Slot& slot, WebKitWebProcessTerminationReason reason);
  // From the first step on, a view not shown keeps a process running, and an idle one
  // starts its process again.
  void WantStandby();
  void StartStandby();
  // WebKit ends the program when a page process fails to start, so before each launch a
  // trial sandbox runs beside the main loop: `launch` follows when it passed, `refused`
  // with the reason when it did not.
  void CheckLaunch(Slot& slot, void (View::*launch)(Slot&), void (View::*refused)(Slot&, const std::string&));
  void CheckedStart(Slot& slot) { CheckLaunch(slot, &View::StartProcess, &View::StartRefused); }
  void StartRefused(Slot& slot, const std::string& why);
  void SendChecked(Slot& slot);
  // The visit due cannot have a page process: the browser area says so, and the next visit
  // tries again.
  void VisitRefused(Slot& slot, const std::string& why);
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
  // A load sent to a process that then ended, or cancelled by the network layer on its own,
  // is lost; it is sent again while it has been sent again fewer than `times`. True when so.
  bool SendAgain(int times);

  static void OnEstimatedProgress(WebKitWebView* web_view, GParamSpec* property, Slot* slot);
  static void OnLoadChanged(WebKitWebView* web_view, WebKitLoadEvent event, Slot* slot);
  static gboolean OnLoadFailed(WebKitWebView* web_view, WebKitLoadEvent event, char* uri, GError* error,
                               Slot* slot);
  static void OnWebProcessTerminated(WebKitWebView* web_view, WebKitWebProcessTerminationReason reason,
                                     Slot* slot);

  TWebBrowser_V1& control;
  WebKitContext context;
  ReadyWebViews views{context.Get()};
  NetworkProcessWatch network_watch{context.Get(), [this] { NetworkProcessStopped(); }};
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

void WebKitEngine::View::OnEstimatedProgress(WebKitWebView* web_view, GParamSpec* /*property*/, Slot* slot) {
  if (slot->engine->IsShown(*slot) && !slot->empty_page_loads && webkit_web_view_is_loading(web_view)) {
    slot->engine->Report(
        static_cast<int>(std::trunc(webkit_web_view_get_estimated_load_progress(web_view) * 100.0)));
  }
}

void WebKitEngine::View::OnLoadChanged(WebKitWebView* web_view, WebKitLoadEvent event, Slot* slot) {
  View& view = *slot->engine;
  if (slot->empty_page_loads) {
    // Not the end of the page's own load that the empty page cut short: a load sent while
    // the empty page still loads may be lost.
    if (event == WEBKIT_LOAD_FINISHED && webkit_web_view_is_loading(web_view) == FALSE) {
      view.EmptyPageLoaded(*slot);
    }
  } else if (!view.IsShown(*slot)) {
    return;  // the end of a page the view no longer shows
  } else if (event == WEBKIT_LOAD_STARTED) {
    view.Started();
  } else if (event == WEBKIT_LOAD_COMMITTED) {
    view.Committed();
  } else if (event == WEBKIT_LOAD_FINISHED) {
    view.Ended();
  }
}

gboolean WebKitEngine::View::OnLoadFailed(WebKitWebView* web_view, WebKitLoadEvent /*event*/, char* uri,
                                          GError* error, Slot* slot) {
  if (slot->empty_page_loads || !slot->engine->IsShown(*slot)) {
    return TRUE;  // no error page for the empty page or a page replaced by it; its end follows
  }
  const bool lost =
      std::exchange(slot->engine->network_stopped, false) || IsWorthSendingAgain(error->domain, error->code);
  if (lost && slot->engine->SendAgain(kSendsAfterCancelAtMost)) {
    slot->engine->load = Load::Sent;  // the end that follows is of the lost load
    return TRUE;
  }
  slot->engine->Ended();
  return ShowLoadFailure(web_view, uri, error) ? TRUE : FALSE;  // our page in place of WebKit's
}

void WebKitEngine::View::OnWebProcessTerminated(WebKitWebView* /*web_view*/,
                                                WebKitWebProcessTerminationReason reason, Slot* slot) {
  slot->running = false;
  if (slot->engine->IsShown(*slot) && !slot->empty_page_loads) {
    slot->engine->ProcessEnded(reason);
  } else {
    slot->engine->BackgroundProcessEnded(*slot, reason);
  }
}

WebKitEngine::View::View(TWebBrowser_V1& browser, std::optional<std::string> sandbox_problem)
    : control(browser),
      context(std::move(sandbox_problem)),
      memory_watch(PageMemoryStopAt(PageMemoryCeiling(MachineMemory()))) {
  for (int index = 0; index < PageProcessTurns::kViews; ++index) {
    slots.at(index).engine = this;
    slots.at(index).index = index;
    slots.at(index).web_view = views.Get(index);
    Listen(slots.at(index));
  }
  auto* widget = GTK_WIDGET(ShownSlot().web_view);
  gtk_box_pack_start(box.gobj(), widget, TRUE, TRUE, 0);
  gtk_widget_show(widget);
  box.show();
  if (!context.SandboxProblem()) {  // a page process that cannot start would end the program
    StartProcess(ShownSlot());
  }
}

WebKitEngine::View::~View() {
  standby_due.disconnect();
  network_look.disconnect();
  request_out.disconnect();
  send_again.disconnect();
  unanswered.disconnect();
  // The widgets may outlive us inside their parent for a moment; they must not call back.
  for (auto& slot : slots) {
    slot.watch.disconnect();
    slot.check_watch.disconnect();
    slot.dialogs.reset();
    g_signal_handlers_disconnect_by_data(slot.web_view, &slot);
  }
}

void WebKitEngine::View::Listen(Slot& slot) {
  g_signal_connect(slot.web_view, "notify::estimated-load-progress", G_CALLBACK(OnEstimatedProgress), &slot);
  g_signal_connect(slot.web_view, "load-changed", G_CALLBACK(OnLoadChanged), &slot);
  g_signal_connect(slot.web_view, "load-failed", G_CALLBACK(OnLoadFailed), &slot);
  g_signal_connect(slot.web_view, "web-process-terminated", G_CALLBACK(OnWebProcessTerminated), &slot);
  slot.dialogs = std::make_unique<PageDialogs>(slot.web_view);
}

void WebKitEngine::View::LoadEmptyPage(Slot& slot, std::chrono::milliseconds at_most,
                                       void (View::*not_in_time)(Slot&)) {
  slot.empty_page_loads = true;
  webkit_web_view_load_uri(slot.web_view, kBlankPage);
  slot.watch = Glib::signal_timeout().connect(
      [&slot, not_in_time] {
        (slot.engine->*not_in_time)(slot);
        return false;
      },
      at_most.count());
}

void WebKitEngine::View::StartProcess(Slot& slot) { LoadEmptyPage(slot, kStartAtMost, &View::StartTimedOut); }

void WebKitEngine::View::EmptyPageLoaded(Slot& slot) {
  slot.empty_page_loads = false;
  slot.running = true;
  slot.watch.disconnect();
  turns.EmptyPageLoaded(slot.index);
  memory_watch.FindProcesses();
  if (IsShown(slot)) {
    SendNext();  // the visits that waited for the start
  }
}

void WebKitEngine::View::StartTimedOut(Slot& slot) {
  slot.empty_page_loads = false;
  if (IsShown(slot)) {
    SendNext();
  } else {
    webkit_web_view_terminate_web_process(slot.web_view);
    turns.StartFailed(slot.index);
  }
}

void WebKitEngine::View::Probe(Slot& slot) { LoadEmptyPage(slot, kProbeAtMost, &View::ProbeTimedOut); }

void WebKitEngine::View::ProbeTimedOut(Slot& slot) {
  slot.empty_page_loads = false;
  if (turns.ProbeTimedOut(slot.index)) {
    // Its page holds the process: a new one takes its place.
    webkit_web_view_terminate_web_process(slot.web_view);
    CheckedStart(slot);
  }
}

void WebKitEngine::View::BackgroundProcessEnded(Slot& slot, WebKitWebProcessTerminationReason reason) {
  if (!IsShown(slot) && reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
    return;  // the program's own doing
  }
  slot.watch.disconnect();
  slot.empty_page_loads = false;
  if (IsShown(slot)) {
    std::cerr << "Project1: the web page's process " << TerminationCause(reason)
              << " while starting; the first address goes to a new one.\n"
              << std::flush;
    SendNext();
    return;
  }
  (void)memory_watch.TakeKilled();  // of a process no longer shown
  StartAgain(turns.ProcessEnded(slot.index));
}

void WebKitEngine::View::StartAgain(std::optional<int> view) {
  if (!view) {
    return;
  }
  Slot& slot = slots.at(*view);
  // Not from inside WebKit's own notice of an ended process.
  slot.watch = Glib::signal_idle().connect([&slot] {
    slot.engine->CheckedStart(slot);
    return false;
  });
}

void WebKitEngine::View::WantStandby() {
  standby_due.disconnect();
  standby_wanted = true;
  StartStandby();
}

void WebKitEngine::View::StartStandby() {
  if (!standby_wanted) {
    return;
  }
  if (const auto idle = turns.StandbyDue()) {
    CheckedStart(slots.at(*idle));
  }
}

void WebKitEngine::View::CheckLaunch(Slot& slot, void (View::*launch)(Slot&),
                                     void (View::*refused)(Slot&, const std::string&)) {
  slot.check_watch.disconnect();  // a check under way gives way to this one
  slot.launch_check = std::make_unique<SandboxTrial>();
  slot.check_watch = Glib::signal_timeout().connect(
      [this, &slot, launch, refused] {
        if (!slot.launch_check->Ended()) {
          return true;
        }
        const auto why = slot.launch_check->Verdict();
        slot.launch_check.reset();
        if (why) {
          (this->*refused)(slot, *why);
        } else {
          (this->*launch)(slot);
        }
        return false;
      },
      kCheckEvery.count());
}

void WebKitEngine::View::StartRefused(Slot& slot, const std::string& why) {
  std::cerr << "Project1: no page process can start now (" << why << "); a later visit tries again.\n"
            << std::flush;
  turns.StartFailed(slot.index);
  if (IsShown(slot)) {
    SendNext();  // a visit came to it meanwhile: its own check decides
  }
}

void WebKitEngine::View::SendChecked(Slot& slot) {
  slot.running = true;  // the load starts it
  SendNext();
}

void WebKitEngine::View::VisitRefused(Slot& /*slot*/, const std::string& why) {
  std::cerr << "Project1: no page process can start now (" << why << "); the next visit tries again.\n"
            << std::flush;
  address = unsent.front();
  unsent.pop_front();
  if (!launch_notice) {
    launch_notice = std::make_unique<NoSandboxPage>(box, why);
  }
  launch_notice->Show(address);
  EndLoad();
}

void WebKitEngine::View::HideNotice() {
  if (launch_notice) {
    launch_notice.reset();
    gtk_widget_show(GTK_WIDGET(ShownSlot().web_view));
  }
}

void WebKitEngine::View::Visit(const std::string& next_address) {
  HideNotice();
  unsent.push_back(next_address);
  sent_again = 0;
  committed = false;
  ReplaceANetworkProcessThatIsHeld();
  Slot& from = ShownSlot();
  // A page that has loaded whole is replaced in place rather than waiting for a process to
  // start; should its process not take the load, the visit moves on (Unanswered).
  const auto turn = turns.Visit(page_loaded);
  if (turn.view != from.index) {
    Switch(from, turn);
  }
  SendNext();
  ProbeLeft(turn);
  LookAtTheNetworkProcessAgainLater();
  if (visited) {
    WantStandby();
  } else {
    FirstVisited();
  }
}

void WebKitEngine::View::ReplaceANetworkProcessThatIsHeld() {
  // The visit may yet reach the old process's closed line: that failure is sent again.
  network_stopped = network_watch.StopIfSlowerThan(kNetworkAnswerAtAStep);
}

void WebKitEngine::View::LookAtTheNetworkProcessAgainLater() {
  network_look.disconnect();
  network_look = Glib::signal_timeout().connect(
      [this] {
        if (!committed) {
          (void)network_watch.StopIfSlowerThan(kNetworkAnswerAtMost);
        }
        return false;
      },
      kNetworkLookAgainAfter.count());
}

void WebKitEngine::View::FirstVisited() {
  visited = true;
  network_watch.Start();
  standby_due = Glib::signal_timeout().connect(
      [this] {
        WantStandby();
        return false;
      },
      kStandbyAfterFirstVisit.count());
}

void WebKitEngine::View::Switch(Slot& from, const PageProcessTurns::Turn& turn) {
  auto* left = GTK_WIDGET(from.web_view);
  const bool had_focus = gtk_widget_is_focus(left) != FALSE;
  request_out.disconnect();
  send_again.disconnect();
  unanswered.disconnect();
  page_loaded = false;
  gtk_container_remove(GTK_CONTAINER(box.gobj()), left);
  auto* widget = GTK_WIDGET(slots.at(turn.view).web_view);
  gtk_box_pack_start(box.gobj(), widget, TRUE, TRUE, 0);
  gtk_widget_show(widget);
  if (had_focus) {
    gtk_widget_grab_focus(widget);  // keys go on reaching the page
  }
  page_shown = false;
  (void)memory_watch.TakeKilled();  // of a process no longer shown
  load = Load::Ended;
}

void WebKitEngine::View::ProbeLeft(const PageProcessTurns::Turn& turn) {
  if (turn.probe) {
    Probe(slots.at(*turn.probe));
  }
}

void WebKitEngine::View::SendNext() {
  Slot& shown = ShownSlot();
  if (unsent.empty() || request_out.connected() || shown.empty_page_loads || shown.launch_check) {
    return;
  }
  if (!shown.running) {
    CheckLaunch(shown, &View::SendChecked, &View::VisitRefused);
    return;
  }
  address = unsent.front();
  unsent.pop_front();
  Send();
  memory_watch.FindProcesses();
  // A visit that follows at once waits until this request has gone out, so that every
  // link reaches the network, in order.
  request_out = Glib::signal_timeout().connect(
      [this] {
        RequestOut();
        return false;
      },
      kRequestOutAtMost.count());
}

void WebKitEngine::View::RequestOut() {
  request_out.disconnect();
  SendNext();
}

void WebKitEngine::View::Send() {
  kills_at_send = memory_watch.Kills();
  load = Load::Sent;
  page_loaded = false;
  committed = false;
  unanswered = Glib::signal_timeout().connect(
      [this] {
        Unanswered();
        return false;
      },
      kProbeAtMost.count());
  GObjectPtr<WebKitURIRequest> request(webkit_uri_request_new(address.c_str()));
  webkit_web_view_load_request(ShownSlot().web_view, request.get());
}

void WebKitEngine::View::Report(int progress) {
  if (last_progress == progress) {
    return;
  }
  last_progress = progress;
  control.ProgressChanged(progress, kProgressMax);
}

void WebKitEngine::View::Started() {
  load = Load::Started;
  unanswered.disconnect();
}

void WebKitEngine::View::Unanswered() {
  if (load != Load::Sent) {
    return;
  }
  // The shown view's process holds the visit: another view takes it, as a new visit.
  Slot& from = ShownSlot();
  const auto turn = turns.Visit();
  if (turn.view != from.index) {
    unsent.push_front(address);
    Switch(from, turn);
    SendNext();
    ProbeLeft(turn);
  }
}

void WebKitEngine::View::Committed() {
  page_shown = true;
  committed = true;
  ShownSlot().running = true;
  // The page's script runs from now on, in the process that took the load.
  memory_watch.FindProcesses();
  RequestOut();
  StartStandby();
}

void WebKitEngine::View::Ended() {
  if (load != Load::Started) {
    return;  // the end of the load this visit replaced
  }
  load = Load::Ended;
  page_loaded = true;
  Report(kLoadEnded);
  RequestOut();
  StartStandby();
}

void WebKitEngine::View::EndLoad() {
  if (load != Load::Ended) {
    load = Load::Ended;
    Report(kLoadEnded);
  }
  RequestOut();
}

bool WebKitEngine::View::SendAgain(int times) {
  if (load == Load::Ended || sent_again >= times) {
    return false;
  }
  ++sent_again;
  // Not from inside WebKit's own notice of the ended process or the failed load.
  send_again = Glib::signal_idle().connect([this] {
    unsent.push_front(address);
    request_out.disconnect();
    SendNext();
    return false;
  });
  return true;
}

void WebKitEngine::View::ProcessEnded(WebKitWebProcessTerminationReason reason) {
  if (reason != WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
    StartAgain(turns.ProcessEnded(turns.Shown()));  // the next visit goes to another process
  }
  const bool ended_before_any_page = !page_shown;
  page_shown = false;
  page_loaded = false;
  // Killed by the program's watch (which said so), or stopped by WebKit, for its memory:
  // the page itself took it, so it is not sent again. A visit sent after the kill, before
  // WebKit told of it, went to the ended process: it is sent again.
  if (memory_watch.TakeKilled()) {
    if (memory_watch.Kills() != kills_at_send || !SendAgain(1)) {
      EndLoad();
    }
    return;
  }
  if (reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT) {
    std::cerr << StoppedForItsMemoryMessage(0) << std::flush;
    EndLoad();
    return;
  }
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
    return;  // the program's own doing
  }
  std::cerr << "Project1: the web page's process " << TerminationCause(reason) << "; ";
  if (SendAgain(1)) {
    std::cerr << address << " is sent to a new one.\n";
  } else {
    std::cerr << "the next address goes to a new one.\n";
    EndLoad();
  }
  if (ended_before_any_page && reason == WEBKIT_WEB_PROCESS_CRASHED) {
    std::cerr << "Project1: it ended before showing any page, as it does when the sandbox cannot start.\n"
              << SandboxFailureMessage(context.SandboxProblem().value_or("its page process ended at start"));
  }
  std::cerr << std::flush;
}

void WebKitEngine::View::NetworkProcessStopped() {
  std::cerr << "Project1: the browser's network process was slow to answer, as when a page buries it in "
               "requests, and was stopped; WebKit starts a new one.\n"
            << std::flush;
  network_stopped = load != Load::Ended;
}

WebKitEngine::WebKitEngine(TWebBrowser_V1& control)
    : view_(std::make_unique<View>(control, SandboxTrial().Verdict())) {}

WebKitEngine::WebKitEngine(TWebBrowser_V1& control, SandboxTrial& trial)
    : view_(std::make_unique<View>(control, trial.Verdict())) {}

WebKitEngine::~WebKitEngine() = default;

// Whatever the link holds, something is shown and the walk goes on: no text is refused.
std::optional<std::string> WebKitEngine::Navigate(const std::string& url) {
  if (const auto& why = view_->context.SandboxProblem()) {
    ShowWithoutSandbox(url, *why);
  } else {
    view_->Visit(AddressToShow(url));
  }
  return std::nullopt;
}

// No page process may start without its sandbox, and WebKit ends the program when one
// cannot: the browser area says so instead.
void WebKitEngine::ShowWithoutSandbox(const std::string& link, const std::string& why) {
  if (!no_sandbox_page_) {
    no_sandbox_page_ = std::make_unique<NoSandboxPage>(view_->box, why);
  }
  no_sandbox_page_->Show(link);
}

Gtk::Widget& WebKitEngine::Widget() { return view_->box; }

}  // namespace platform
