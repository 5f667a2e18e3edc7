#pragma once
// The session's end as the desktop tells it, noticed on the main loop and raised on the
// form: SIGTERM (logout, shutdown), SIGHUP (its terminal closed), SIGINT (Ctrl+C) and a lost
// display connection end the session; the session manager's question before it ends the
// session is raised as the query. GLib's signal source runs all of it on the main loop,
// never inside a signal handler, so a signal that comes during a store waits for its end.

#include <glib.h>

#include <array>

#include "platform/forms/Form.h"

struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib names its Display so

namespace platform {

class SessionEndWatch {
 public:
  explicit SessionEndWatch(TForm& form);
  ~SessionEndWatch();
  SessionEndWatch(const SessionEndWatch&) = delete;
  SessionEndWatch& operator=(const SessionEndWatch&) = delete;

  // The form's session ends; the boxes that are open close, so every loop returns.
  void End();
  // The display connection is gone: the form's session ends, then the process at once,
  // for no call to the display can be made any more.
  [[noreturn]] void LostDisplay();
  [[nodiscard]] bool DisplayLost() const { return display_lost_; }

 private:
  using IoErrorHandler = int (*)(::_XDisplay*);

  void WatchDisplay();
  void UnwatchDisplay();

  TForm& form_;
  std::array<guint, 3> signal_sources_{};
  gulong query_end_ = 0;
  gulong display_closed_ = 0;
  GSource* compositor_watch_ = nullptr;        // on Wayland
  IoErrorHandler toolkit_io_error_ = nullptr;  // GDK's, given back at the end
  bool display_lost_ = false;
};

// Once the window has closed for good the program only tears down, which a signal's
// default action would cut short (after the position was stored, with the wrong exit
// status): from here to the end of the process the session's end signals do nothing.
void IgnoreSessionEndFromNowOn();

}  // namespace platform
