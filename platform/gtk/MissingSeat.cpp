/*
 * Filters GDK's criticals by their exact text, dropping one and passing the others to GLib's
 * default handler.
 */
#include "platform/gtk/MissingSeat.h"

#include <glib.h>

#include <string_view>

namespace platform {

namespace {

constexpr std::string_view kMissingSeat = "gdk_seat_get_keyboard: assertion 'GDK_IS_SEAT (seat)' failed";

void OnGdkCritical(const char* domain, GLogLevelFlags level, const char* message, gpointer data) {
  if (message != nullptr && message == kMissingSeat) {
    return;
  }
  g_log_default_handler(domain, level, message, data);
}

}  // namespace

void QuietTheMissingSeat() {
  // GLib picks a handler only when its mask covers all of a message's flags, so without these two
  // a fatal or recursive critical would bypass it.
  g_log_set_handler(
      "Gdk", static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
      OnGdkCritical, nullptr);
}

}  // namespace platform
