/*
 * Clears the fullscreen setting, which reaches any view sharing that settings object.
 */
#include "platform/webkit/PageFullscreen.h"

namespace platform {

void RefuseFullscreen(WebKitWebView* view) {
  webkit_settings_set_enable_fullscreen(webkit_web_view_get_settings(view), FALSE);
}

}  // namespace platform
