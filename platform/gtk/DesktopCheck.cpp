/*
 * Tries to start GTK and, if that fails, words the reason from the two environment variables that
 * name a display.
 */
#include "platform/gtk/DesktopCheck.h"

#include <gtk/gtk.h>

namespace platform {

std::optional<std::string> WhyNoDesktop() {
  if (gtk_init_check(nullptr, nullptr) != FALSE) {
    return std::nullopt;
  }
  const char* x11 = g_getenv("DISPLAY");
  const char* wayland = g_getenv("WAYLAND_DISPLAY");
  // A variable set to an empty string counts as not set.
  const bool none_named = (x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0');
  if (none_named) {
    return "no graphical desktop to show the window on: start the program in a desktop session, where "
           "DISPLAY or WAYLAND_DISPLAY is set";
  }
  std::string named;
  // With both set, `named` reads like "WAYLAND_DISPLAY=wayland-0, DISPLAY=:0"; the comma is added
  // only once something stands before it.
  for (const auto& [variable, value] : {std::pair{"WAYLAND_DISPLAY", wayland}, std::pair{"DISPLAY", x11}}) {
    if (value != nullptr && *value != '\0') {
      named += (named.empty() ? "" : ", ") + std::string(variable) + "=" + value;
    }
  }
  return "the graphical desktop named by " + named +
         " could not be reached: the program needs one to show its window (DISPLAY or WAYLAND_DISPLAY)";
}

}  // namespace platform
