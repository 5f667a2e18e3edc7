#include "platform/webkit/WebKitViews.h"

#include <iostream>
#include <string>
#include <utility>

#include "platform/webkit/PageMemoryLimit.h"

namespace platform {

namespace {

constexpr int kProgressMax = 100;
constexpr const char* kEmptyPage = "about:blank";

// Added as a container's child, which the box's accessible object hears of, so screen
// readers find the view shown in the window's tree; packed to take all the room.
void FillBoxWith(GtkBox* box, GtkWidget* view) {
  gtk_container_add(GTK_CONTAINER(box), view);
  gtk_box_set_child_packing(box, view, TRUE, TRUE, 0, GTK_PACK_START);
}

// The view shown carries the control's name for screen readers. Named once it is in the
// box: its accessible object, made on the first call, finds its parent from there.
void NameForReaders(GtkWidget* view, const std::string& name) {
  if (!name.empty()) {
    atk_object_set_name(gtk_widget_get_accessible(view), name.c_str());
  }
}

// Without the sandbox no page process is ever to start; other causes may pass.
std::optional<std::string> LastingProblem(const std::optional<LaunchProblem>& problem) {
  if (problem && problem->cause == LaunchCause::Sandbox) {
    return problem->why;
  }
  return std::nullopt;
}

}  // namespace

WebKitViews::WebKitViews(TWebBrowser_V1& control, const std::optional<LaunchProblem>& start_problem)
    : control_(control),
      context_(LastingProblem(start_problem)),
      network_watch_(context_.Get(), clock_,
                     {.matters = [this] { return policy_.NetworkAnswersMatter(); },
                      .may_be_buried = [this] { policy_.NetworkProcessMayBeBuried(); },
                      .started = [this] { policy_.NetworkProcessStarted(); }}),
      memory_watch_(PageMemoryStopAt(PageMemoryCeiling(MachineMemory()))),
      // A page process that cannot start would end the program.
      policy_(clock_, *this, start_problem) {
  for (int view = 0; view < EnginePolicy::kViews; ++view) {
    signals_.at(view) = std::make_unique<WebViewSignals>(views_.Get(view), view, policy_, key_passes_);
  }
  auto* widget = WidgetOf(policy_.Shown());
  FillBoxWith(box_.gobj(), widget);
  NameForReaders(widget, control_.AccessibleName());
  gtk_widget_show(widget);
  box_.show();
}

// The widgets may outlive this inside their parent for a moment; they must not call back.
WebKitViews::~WebKitViews() = default;

void WebKitViews::Show(int view) {
  static_assert(EnginePolicy::kViews == 2, "the view left is the other one");
  auto* widget = WidgetOf(view);
  auto* left = WidgetOf(1 - view);
  const bool had_focus = gtk_widget_is_focus(left) != FALSE;
  gtk_container_remove(GTK_CONTAINER(box_.gobj()), left);
  FillBoxWith(box_.gobj(), widget);
  NameForReaders(widget, control_.AccessibleName());
  gtk_widget_show(widget);
  if (launch_notice_) {
    gtk_widget_hide(widget);  // the notice stays until the next visit
  }
  if (had_focus) {
    gtk_widget_grab_focus(widget);  // keys go on reaching the page
  }
}

void WebKitViews::LoadRequest(int view, const std::string& address) {
  AllowScripts(views_.Get(view), true);  // the page a view stilled is left behind
  GObjectPtr<WebKitURIRequest> request(webkit_uri_request_new(address.c_str()));
  webkit_web_view_load_request(views_.Get(view), request.get());
}

void WebKitViews::LoadEmptyPage(int view) { webkit_web_view_load_uri(views_.Get(view), kEmptyPage); }

void WebKitViews::EndProcess(int view) { webkit_web_view_terminate_web_process(views_.Get(view)); }

void WebKitViews::StillScripts(int view) { AllowScripts(views_.Get(view), false); }

// A trial sandbox runs beside the main loop; a check under way gives way to this one.
void WebKitViews::CheckLaunch(int view) {
  auto& check = launch_checks_.at(view);
  check = std::make_unique<SandboxTrial>();
  check->OnEnd([this, view] {
    const auto why = launch_checks_.at(view)->Verdict();
    launch_checks_.at(view).reset();
    policy_.LaunchChecked(view, why);
  });
}

void WebKitViews::ShowNotice(const std::string& address, const LaunchProblem& why) {
  if (!launch_notice_) {
    launch_notice_ = std::make_unique<NoSandboxPage>(box_, why);
  }
  launch_notice_->Show(address);
}

void WebKitViews::HideNotice() {
  if (launch_notice_) {
    launch_notice_.reset();
    gtk_widget_show(WidgetOf(policy_.Shown()));
  }
}

void WebKitViews::Progress(int progress) { control_.ProgressChanged(progress, kProgressMax); }

void WebKitViews::Tell(const std::string& line) { std::cerr << line << std::flush; }

void WebKitViews::StopNetworkProcessOnceQuiet(int view) {
  quiet_stop_.Start(views_.Get(view), [this] { policy_.NetworkProcessStopped(network_watch_.Stop()); });
}

}  // namespace platform
