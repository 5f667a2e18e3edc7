#include "platform/webkit/WebKitEngine.h"

#include <cmath>
#include <utility>

#include "platform/webkit/LoadFailure.h"
#include "platform/webkit/LocalPages.h"
#include "platform/webkit/PageMemoryLimit.h"
#include "platform/webkit/WebKitEngineView.h"

namespace platform {

namespace {

// A visit whose request the network layer cancels on its own is sent again this often at
// most: on a busy machine the same race may well come back on the next try.
constexpr int kSendsAfterCancelAtMost = 3;

// Without the sandbox no page process is ever to start; other causes may pass.
std::optional<std::string> LastingProblem(const std::optional<LaunchProblem>& problem) {
  if (problem && problem->cause == LaunchCause::Sandbox) {
    return problem->why;
  }
  return std::nullopt;
}

}  // namespace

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

void WebKitEngine::View::OnResourceLoadStarted(WebKitWebView* /*web_view*/, WebKitWebResource* /*resource*/,
                                               WebKitURIRequest* /*request*/, Slot* slot) {
  slot->requests.Count(RequestRate::Clock::now());
}

gboolean WebKitEngine::View::OnScriptDialog(WebKitWebView* /*web_view*/, WebKitScriptDialog* dialog,
                                            Slot* slot) {
  if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
    slot->engine->DialogWhileLeft(*slot);
  }
  return FALSE;  // answered by the view's dialogs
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

WebKitEngine::View::View(TWebBrowser_V1& browser, const std::optional<LaunchProblem>& start_problem)
    : control(browser),
      context(LastingProblem(start_problem)),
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
  // A page process that cannot start would end the program.
  if (start_problem && !context.SandboxProblem()) {
    StartRefused(ShownSlot(), *start_problem);  // the first visit looks again
  } else if (!start_problem) {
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
  // Fetches, images, frames sent to new addresses: each is told as a resource's load.
  g_signal_connect(slot.web_view, "resource-load-started", G_CALLBACK(OnResourceLoadStarted), &slot);
  // Before the dialogs' own answer, which ends the signal.
  g_signal_connect(slot.web_view, "script-dialog", G_CALLBACK(OnScriptDialog), &slot);
  slot.dialogs = std::make_unique<PageDialogs>(slot.web_view);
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
    no_sandbox_page_ = std::make_unique<NoSandboxPage>(view_->box, SandboxProblem(why));
  }
  no_sandbox_page_->Show(link);
}

Gtk::Widget& WebKitEngine::Widget() { return view_->box; }

}  // namespace platform
