#pragma once
// Works around a key's second pass reaching the wrong view, seen in WebKitGTK 2.50.6 with
// GTK 3.24.38. WebKit hands a key to the page first; a key the page leaves unhandled comes
// back from the page process and goes through GTK again, to the window's focus, for the
// widgets around the view, and the view lets that second pass by. When the views take turns
// between the two passes, the second pass reaches the view now shown: it would send the key
// to its own page, and the view left would let its own next key by, unsent. Each second
// pass goes back to the view that sent the key.
// Gone when: with one web view handed another's second pass (tests/platform/webkit/
// PageKeys_test.cpp without this), that view no longer sends the key to its page; then the
// views' key events need no answer of ours and this file may go.

#include <webkit2/webkit2.h>

#include <deque>

namespace platform {

class KeySecondPasses {
 public:
  // `view` got `event` before WebKit's own handler: true when it was another view's second
  // pass, now handed to that view, and so to be stopped here.
  bool HandBack(GtkWidget* view, GdkEventKey& event);

 private:
  // A key a view has sent to its page, whose second pass may still come.
  struct Sent {
    GtkWidget* view = nullptr;
    GdkEventType type = GDK_NOTHING;
    guint32 time = 0;
    guint16 keycode = 0;
    guint keyval = 0;
  };

  std::deque<Sent> sent_;  // latest last; a key the page handled has no second pass
};

}  // namespace platform
