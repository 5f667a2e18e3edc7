#include "platform/webkit/KeySecondPasses.h"

#include <algorithm>
#include <cstddef>

namespace platform {

namespace {

// Keys sent whose second pass may still come: the page process answers them in order, so
// only the last few can be on their way.
constexpr std::size_t kSentKept = 32;

}  // namespace

bool KeySecondPasses::HandBack(GtkWidget* view, GdkEventKey& event) {
  const auto sent = std::ranges::find_if(sent_, [&](const Sent& key) {
    return key.type == event.type && key.time == event.time && key.keycode == event.hardware_keycode &&
           key.keyval == event.keyval;
  });
  if (sent == sent_.end()) {  // a first pass: WebKit sends it to the page
    sent_.push_back({view, event.type, event.time, event.hardware_keycode, event.keyval});
    if (sent_.size() > kSentKept) {
      sent_.pop_front();
    }
    return false;
  }
  if (sent->view == view) {
    sent_.erase(sent);
    return false;  // WebKit lets it by, to the widgets around
  }
  // The view left is out of the window: its signal, not the window's event path, takes it
  // there, and this call comes back here with the view that sent it.
  gboolean handled = FALSE;
  g_signal_emit_by_name(sent->view, event.type == GDK_KEY_PRESS ? "key-press-event" : "key-release-event",
                        &event, &handled);
  return true;
}

}  // namespace platform
