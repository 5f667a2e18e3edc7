#include <glibmm/main.h>

#include <algorithm>
#include <iostream>
#include <utility>

#include "platform/webkit/WebKitEngineView.h"

namespace platform {

namespace {

constexpr int kProgressMax = 100;
constexpr int kLoadEnded = -1;
// A visit follows the one before 5 s later at the earliest, unless the user speeds the walk
// up. The view for the later visits starts its process this long after the first visit, in
// good time for the first step and not while the program starts; a second visit that comes
// sooner starts it at once.
constexpr std::chrono::milliseconds kStandbyAfterFirstVisit{3500};
// A visit that follows another at once waits for the other's request this long at most.
constexpr std::chrono::milliseconds kRequestOutAtMost{1000};
// The network process answers a question within milliseconds unless a page has buried it
// in requests, and then leaves it unanswered for seconds. At a visit step, a process whose
// question has waited this long is replaced before the visit is sent to it; so is one whose
// question has waited the shorter time when the visit's page has still not come a while
// later (the page before may have buried it only at the step). A question goes out every
// 250 ms, so the one then waiting was asked soon after the step.
constexpr std::chrono::milliseconds kNetworkAnswerAtAStep{1000};
constexpr std::chrono::milliseconds kNetworkAnswerAtMost{750};
constexpr std::chrono::milliseconds kNetworkLookAgainAfter{1000};
// Pages that bury the network process start thousands of requests a second; the heaviest
// ordinary ones, some hundreds as they load.
constexpr int kFloodOfRequests = 1000;

}  // namespace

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
  network_stopped = network_watch.StopIfHeldFor(kNetworkAnswerAtAStep, Floods(ShownSlot()));
}

void WebKitEngine::View::LookAtTheNetworkProcessAgainLater() {
  network_look.disconnect();
  network_look = Glib::signal_timeout().connect(
      [this] {
        if (!committed) {
          (void)network_watch.StopIfHeldFor(kNetworkAnswerAtMost, std::ranges::any_of(slots, &View::Floods));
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
  unanswered.disconnect();  // of a request this one sends again
  unanswered = Glib::signal_timeout().connect(
      [this] {
        Unanswered();
        return false;
      },
      kProbeAtMost.count());
  AllowScripts(ShownSlot().web_view, true);  // the page a view stilled is left behind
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

bool WebKitEngine::View::Floods(const Slot& slot) {
  return slot.requests.InTheLastSecond(RequestRate::Clock::now()) >= kFloodOfRequests;
}

bool WebKitEngine::View::StillThePageBurying() {
  if (!committed || !Floods(ShownSlot())) {
    return false;
  }
  AllowScripts(ShownSlot().web_view, false);
  std::cerr << "Project1: the page shown, " << address
            << ", sends the browser's network process more requests than it can take; its scripts are "
               "stopped, and the page stays shown as it is.\n"
            << std::flush;
  return true;
}

}  // namespace platform
