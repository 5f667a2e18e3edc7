#include "platform/webkit/WebKitEngine.h"

#include <glibmm/main.h>
#include <gtkmm/box.h>

#include <chrono>
#include <cmath>
#include <iostream>
#include <utility>

#include "platform/webkit/LoadFailure.h"
#include "platform/webkit/LocalPages.h"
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
constexpr const char* kBlankPage = "about:blank";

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

// The web view showing the latest visit, and what it is doing for it. The first view starts
// its page process at creation, while the program is still starting. Each visit after the
// first goes to a view whose process is already running and idle, and the previous view's
// process is stopped, whatever its page was doing: no page can hold up the next one.
struct WebKitEngine::View {
  // Sent: the request is on its way, and what ends meanwhile is the load it replaces.
  enum class Load { Sent, Started, Ended };

  View(TWebBrowser_V1& browser, std::optional<std::string> sandbox_problem);
  ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;
  View(View&&) = delete;
  View& operator=(View&&) = delete;

  // WebKit starts a page process at the first load; a blank load at creation starts it
  // early. Nothing of that load reaches the control, and a visit asked for meanwhile is
  // sent once it has ended.
  void StartPageProcess();
  void StartEnded();
  void ProcessEndedAtStart(WebKitWebProcessTerminationReason reason);
  void Visit(const std::string& next_address);
  // Shows `next` in place of the current view, whose process is stopped.
  void Show(GObjectPtr<WebKitWebView> next);
  void Listen();
  void StopListening();
  void Send();
  // Hands a progress to the control once per change.
  void Report(int progress);
  void Started();
  void Committed();
  void Ended();
  // The load in progress, if any, will not end by itself.
  void EndLoad();
  void ProcessEnded(WebKitWebProcessTerminationReason reason);
  // A load sent to a process that then ended is lost; it is sent once more. True when so.
  bool SendAgainOnce();

  static void OnEstimatedProgress(WebKitWebView* web_view, GParamSpec* property, View* view);
  static void OnLoadChanged(WebKitWebView* web_view, WebKitLoadEvent event, View* view);
  static gboolean OnLoadFailed(WebKitWebView* web_view, WebKitLoadEvent event, char* uri, GError* error,
                               View* view);
  static void OnWebProcessTerminated(WebKitWebView* web_view, WebKitWebProcessTerminationReason reason,
                                     View* view);

  TWebBrowser_V1& control;
  WebKitContext context;
  ReadyWebViews views{context.Get()};
  Gtk::Box box;
  GObjectPtr<WebKitWebView> web_view;
  std::unique_ptr<PageDialogs> dialogs;
  PageMemoryWatch memory_watch;
  std::optional<int> last_progress;
  std::string address;      // of the latest visit
  Load load = Load::Ended;  // of the latest visit
  bool visited = false;     // the current view has been sent an address
  bool sent_again = false;  // the latest visit's request has been sent a second time
  bool page_shown = false;  // the current page process has shown a page
  bool starting = false;    // the blank load that starts the first page process is under way
  sigc::connection start_watch;
  sigc::connection send_again;
};

void WebKitEngine::View::OnEstimatedProgress(WebKitWebView* web_view, GParamSpec* /*property*/, View* view) {
  if (!view->starting && webkit_web_view_is_loading(web_view)) {
    view->Report(static_cast<int>(std::trunc(webkit_web_view_get_estimated_load_progress(web_view) * 100.0)));
  }
}

void WebKitEngine::View::OnLoadChanged(WebKitWebView* /*web_view*/, WebKitLoadEvent event, View* view) {
  if (view->starting) {
    if (event == WEBKIT_LOAD_FINISHED) {
      view->StartEnded();
    }
  } else if (event == WEBKIT_LOAD_STARTED) {
    view->Started();
  } else if (event == WEBKIT_LOAD_COMMITTED) {
    view->Committed();
  } else if (event == WEBKIT_LOAD_FINISHED) {
    view->Ended();
  }
}

gboolean WebKitEngine::View::OnLoadFailed(WebKitWebView* web_view, WebKitLoadEvent /*event*/, char* uri,
                                          GError* error, View* view) {
  if (view->starting) {
    return TRUE;  // no error page for the blank load; its end follows
  }
  view->Ended();
  return ShowLoadFailure(web_view, uri, error) ? TRUE : FALSE;  // our page in place of WebKit's
}

void WebKitEngine::View::OnWebProcessTerminated(WebKitWebView* /*web_view*/,
                                                WebKitWebProcessTerminationReason reason, View* view) {
  if (view->starting) {
    view->ProcessEndedAtStart(reason);
  } else {
    view->ProcessEnded(reason);
  }
}

WebKitEngine::View::View(TWebBrowser_V1& browser, std::optional<std::string> sandbox_problem)
    : control(browser),
      context(std::move(sandbox_problem)),
      web_view(views.Take()),
      memory_watch(PageMemoryStopAt(PageMemoryCeiling(MachineMemory()))) {
  Listen();
  auto* widget = GTK_WIDGET(web_view.get());
  gtk_box_pack_start(box.gobj(), widget, TRUE, TRUE, 0);
  gtk_widget_show(widget);
  box.show();
  if (!context.SandboxProblem()) {  // a page process that cannot start would end the program
    StartPageProcess();
  }
}

WebKitEngine::View::~View() {
  start_watch.disconnect();
  send_again.disconnect();
  // The widget may outlive us inside its parent for a moment; it must not call back.
  StopListening();
}

void WebKitEngine::View::Listen() {
  g_signal_connect(web_view.get(), "notify::estimated-load-progress", G_CALLBACK(OnEstimatedProgress), this);
  g_signal_connect(web_view.get(), "load-changed", G_CALLBACK(OnLoadChanged), this);
  g_signal_connect(web_view.get(), "load-failed", G_CALLBACK(OnLoadFailed), this);
  g_signal_connect(web_view.get(), "web-process-terminated", G_CALLBACK(OnWebProcessTerminated), this);
  dialogs = std::make_unique<PageDialogs>(web_view.get());
}

void WebKitEngine::View::StopListening() {
  dialogs.reset();
  g_signal_handlers_disconnect_by_data(web_view.get(), this);
}

void WebKitEngine::View::StartPageProcess() {
  starting = true;
  webkit_web_view_load_uri(web_view.get(), kBlankPage);
  // The view for the visit after the first starts beside it, so that a speed-up right
  // after the first page finds it ready.
  views.Prepare();
  start_watch = Glib::signal_timeout().connect(
      [this] {
        StartEnded();
        return false;
      },
      kStartAtMost.count());
}

void WebKitEngine::View::StartEnded() {
  starting = false;
  start_watch.disconnect();
  if (load == Load::Sent) {
    Send();  // the visit that waited
    memory_watch.FindProcesses();
  }
}

void WebKitEngine::View::ProcessEndedAtStart(WebKitWebProcessTerminationReason reason) {
  std::cerr << "Project1: the web page's process " << TerminationCause(reason)
            << " while starting; the first address goes to a new one.\n"
            << std::flush;
  StartEnded();
}

void WebKitEngine::View::Visit(const std::string& next_address) {
  address = next_address;
  sent_again = false;
  if (visited) {
    Show(views.Take());
  }
  visited = true;
  if (starting) {
    load = Load::Sent;  // sent when the page process has started
    return;
  }
  Send();
  memory_watch.FindProcesses();
  // The request is on its way; the view for the next visit starts meanwhile.
  views.Prepare();
}

void WebKitEngine::View::Show(GObjectPtr<WebKitWebView> next) {
  StopListening();
  start_watch.disconnect();
  starting = false;
  send_again.disconnect();
  webkit_web_view_terminate_web_process(web_view.get());
  gtk_container_remove(GTK_CONTAINER(box.gobj()), GTK_WIDGET(web_view.get()));
  web_view = std::move(next);
  page_shown = false;
  (void)memory_watch.TakeKilled();  // of a process no longer shown
  load = Load::Ended;
  Listen();
  auto* widget = GTK_WIDGET(web_view.get());
  gtk_box_pack_start(box.gobj(), widget, TRUE, TRUE, 0);
  gtk_widget_show(widget);
}

void WebKitEngine::View::Send() {
  load = Load::Sent;
  GObjectPtr<WebKitURIRequest> request(webkit_uri_request_new(address.c_str()));
  webkit_web_view_load_request(web_view.get(), request.get());
}

void WebKitEngine::View::Report(int progress) {
  if (last_progress == progress) {
    return;
  }
  last_progress = progress;
  control.ProgressChanged(progress, kProgressMax);
}

void WebKitEngine::View::Started() { load = Load::Started; }

void WebKitEngine::View::Committed() {
  page_shown = true;
  // The page's script runs from now on, in the process that took the load.
  memory_watch.FindProcesses();
  views.Prepare();
}

void WebKitEngine::View::Ended() {
  if (load != Load::Started) {
    return;  // the end of the load this visit replaced
  }
  load = Load::Ended;
  Report(kLoadEnded);
  views.Prepare();
}

void WebKitEngine::View::EndLoad() {
  if (load != Load::Ended) {
    load = Load::Ended;
    Report(kLoadEnded);
  }
}

bool WebKitEngine::View::SendAgainOnce() {
  if (load == Load::Ended || sent_again) {
    return false;
  }
  sent_again = true;
  // Not from inside WebKit's own notice of the ended process.
  send_again = Glib::signal_idle().connect([this] {
    Send();
    return false;
  });
  return true;
}

void WebKitEngine::View::ProcessEnded(WebKitWebProcessTerminationReason reason) {
  const bool ended_before_any_page = !page_shown;
  page_shown = false;
  // Killed by the program's watch (which said so), or stopped by WebKit, for its memory:
  // the page itself took it, so it is not sent again.
  if (memory_watch.TakeKilled()) {
    EndLoad();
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
  if (SendAgainOnce()) {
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
