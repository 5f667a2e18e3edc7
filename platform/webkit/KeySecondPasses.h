#pragma once
// WebKit hands a key to the page first; a key the page leaves unhandled comes back from the
// page process and goes through GTK again, to the window's focus, for the widgets around the
// view, and the view lets that second pass by. When the views take turns between the two
// passes, the second pass reaches the view now shown: it would send the key to its own page,
// and the view left would let its own next key by, unsent. Each second pass goes back to the
// view that sent the key.

#include <webkit2/webkit2.h>

#include <array>
#include <deque>

#include "platform/webkit/PageProcessTurns.h"

namespace platform {

class KeySecondPasses {
 public:
  explicit KeySecondPasses(const std::array<WebKitWebView*, PageProcessTurns::kViews>& views);
  ~KeySecondPasses();
  KeySecondPasses(const KeySecondPasses&) = delete;
  KeySecondPasses& operator=(const KeySecondPasses&) = delete;
  KeySecondPasses(KeySecondPasses&&) = delete;
  KeySecondPasses& operator=(KeySecondPasses&&) = delete;

 private:
  // A key a view has sent to its page, whose second pass may still come.
  struct Sent {
    GtkWidget* view = nullptr;
    GdkEventType type = GDK_NOTHING;
    guint32 time = 0;
    guint16 keycode = 0;
    guint keyval = 0;
  };

  static gboolean OnKey(GtkWidget* view, GdkEventKey* event, KeySecondPasses* passes);
  // True when the event was another view's second pass, now handed to that view.
  bool HandBack(GtkWidget* view, GdkEventKey& event);

  std::array<WebKitWebView*, PageProcessTurns::kViews> views_;
  std::deque<Sent> sent_;  // latest last; a key the page handled has no second pass
};

}  // namespace platform
