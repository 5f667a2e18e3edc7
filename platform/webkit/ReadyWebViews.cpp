/*
 * Builds the fixed set of web views in the constructor, which the rest of the program then borrows
 * through Get(). Each view is given a fresh settings object and has its handlers attached before
 * it is stored, so they are in place before a caller can load anything. AllowScripts later writes
 * to the settings of one view, which leaves the scripts of the others as they were.
 */
#include "platform/webkit/ReadyWebViews.h"

#include "platform/webkit/PageFullscreen.h"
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

// A view's page process starts with its first load.
GObjectPtr<WebKitWebView> NewView(WebKitWebContext* context) {
  const auto settings = ViewSettings();
  auto* widget =
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings.get(), nullptr);
  // A new widget starts with a floating reference; sinking it makes that reference the pointer's
  // own, so a container that later takes the widget adds its own instead of claiming this one.
  GObjectPtr<WebKitWebView> view(WEBKIT_WEB_VIEW(g_object_ref_sink(widget)));
  AnswerPagesAtOnce(view.get());
  OfferPageMenu(view.get());
  RefuseFullscreen(view.get());
  return view;
}

}  // namespace

ReadyWebViews::ReadyWebViews(WebKitWebContext* context) {
  for (auto& view : views_) {
    view = NewView(context);
  }
}

void AllowScripts(WebKitWebView* view, bool allowed) {
  auto* settings = webkit_web_view_get_settings(view);
  if ((webkit_settings_get_enable_javascript(settings) != FALSE) != allowed) {
    webkit_settings_set_enable_javascript(settings, allowed ? TRUE : FALSE);
  }
}

}  // namespace platform
