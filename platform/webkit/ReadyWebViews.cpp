#include "platform/webkit/ReadyWebViews.h"

#include <glibmm/main.h>

#include <utility>

#include "platform/webkit/PageMenu.h"
#include "platform/webkit/WebKitPolicies.h"

namespace platform {

namespace {

GObjectPtr<WebKitSettings> ViewSettings() {
  GObjectPtr<WebKitSettings> settings(webkit_settings_new());
  // Software rendering: it works everywhere, with or without a GPU or a compositor.
  webkit_settings_set_hardware_acceleration_policy(settings.get(), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  return settings;
}

}  // namespace

ReadyWebViews::ReadyWebViews(WebKitWebContext* context) : context_(context), settings_(ViewSettings()) {}

ReadyWebViews::~ReadyWebViews() {
  prepare_again_.disconnect();
  if (waiting_) {
    g_signal_handlers_disconnect_by_data(waiting_.get(), this);
  }
}

GObjectPtr<WebKitWebView> ReadyWebViews::Take() {
  if (!waiting_is_ready_) {
    return NewView();
  }
  waiting_is_ready_ = false;
  started_again_ = false;
  g_signal_handlers_disconnect_by_data(waiting_.get(), this);
  return std::exchange(waiting_, nullptr);
}

void ReadyWebViews::Prepare() {
  if (waiting_) {
    return;
  }
  waiting_ = NewView();
  g_signal_connect(waiting_.get(), "load-changed", G_CALLBACK(OnLoadChanged), this);
  g_signal_connect(waiting_.get(), "web-process-terminated", G_CALLBACK(OnWebProcessTerminated), this);
  // An empty page makes WebKit start the view's page process now.
  webkit_web_view_load_uri(waiting_.get(), "about:blank");
}

void ReadyWebViews::OnLoadChanged(WebKitWebView* /*view*/, WebKitLoadEvent event, ReadyWebViews* views) {
  if (event == WEBKIT_LOAD_FINISHED) {
    views->waiting_is_ready_ = true;
  }
}

GObjectPtr<WebKitWebView> ReadyWebViews::NewView() const {
  auto* widget =
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "settings", settings_.get(), nullptr);
  GObjectPtr<WebKitWebView> view(WEBKIT_WEB_VIEW(g_object_ref_sink(widget)));
  AnswerPagesAtOnce(view.get());
  OfferPageMenu(view.get());
  return view;
}

void ReadyWebViews::OnWebProcessTerminated(WebKitWebView* /*view*/,
                                           WebKitWebProcessTerminationReason /*reason*/,
                                           ReadyWebViews* views) {
  views->waiting_is_ready_ = false;
  // Not from inside WebKit's own notice of the ended process.
  views->prepare_again_ = Glib::signal_idle().connect([views] {
    g_signal_handlers_disconnect_by_data(views->waiting_.get(), views);
    views->waiting_.reset();
    // Once between two visits: a process that cannot start is not started over and over.
    if (!std::exchange(views->started_again_, true)) {
      views->Prepare();
    }
    return false;
  });
}

}  // namespace platform
