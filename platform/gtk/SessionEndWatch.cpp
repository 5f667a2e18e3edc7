#include "platform/gtk/SessionEndWatch.h"

#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <sys/socket.h>
#include <unistd.h>
#include <wayland-client.h>

#include <csignal>

namespace platform {

namespace {

constexpr std::array<int, 3> kSessionEndSignals{SIGTERM, SIGHUP, SIGINT};

gboolean OnSignal(gpointer watch) {
  static_cast<SessionEndWatch*>(watch)->End();
  return G_SOURCE_CONTINUE;  // kept, so a second signal finds the handler and not the default
}

// GDK's own handler of a lost X connection ends the process before anything else can
// run. Ours returns, so that Xlib goes on to the display's exit handler below.
int ReturnFromIoError(Display* /*display*/) { return 0; }

void OnIoErrorExit(Display* /*display*/, void* watch) { static_cast<SessionEndWatch*>(watch)->LostDisplay(); }

void OnQueryEnd(GtkApplication* /*application*/, gpointer form) {
  static_cast<TForm*>(form)->QueryEndSession();
}

void OnDisplayClosed(GdkDisplay* /*display*/, gboolean /*is_error*/, gpointer watch) {
  static_cast<SessionEndWatch*>(watch)->LostDisplay();
}

// On Wayland GDK ends the process with _exit(1) in its event source's check when the
// compositor's connection breaks. This source is checked before it, at a higher priority,
// and finds the connection's end first: a hang-up, or a socket readable with nothing to read.
struct CompositorWatch {
  GSource source;
  SessionEndWatch* watch;
  GPollFD poll;  // a plain poll: its readiness alone does not make the source ready
};

gboolean CompositorGone(GSource* source) {
  auto* compositor = reinterpret_cast<CompositorWatch*>(source);
  const auto events = compositor->poll.revents;
  char byte = 0;
  if ((events & (G_IO_HUP | G_IO_ERR)) != 0 ||
      ((events & G_IO_IN) != 0 && ::recv(compositor->poll.fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0)) {
    compositor->watch->LostDisplay();
  }
  return FALSE;  // never dispatched: GDK reads the events
}

gboolean NeverDispatched(GSource* /*source*/, GSourceFunc /*callback*/, gpointer /*data*/) {
  return G_SOURCE_CONTINUE;
}

// GLib takes the table by a pointer that is not const; nothing changes it.
GSourceFuncs compositor_watch_funcs{nullptr, CompositorGone, NeverDispatched, nullptr, nullptr, nullptr};

GSource* WatchCompositor(GdkDisplay* display, SessionEndWatch* watch) {
  if (!GDK_IS_WAYLAND_DISPLAY(display)) {
    return nullptr;
  }
  GSource* source = g_source_new(&compositor_watch_funcs, sizeof(CompositorWatch));
  auto* compositor = reinterpret_cast<CompositorWatch*>(source);
  compositor->watch = watch;
  compositor->poll.fd = wl_display_get_fd(gdk_wayland_display_get_wl_display(display));
  compositor->poll.events = G_IO_IN | G_IO_HUP | G_IO_ERR;
  compositor->poll.revents = 0;
  g_source_add_poll(source, &compositor->poll);
  g_source_set_priority(source, G_PRIORITY_HIGH);
  g_source_attach(source, nullptr);
  return source;
}

Display* XDisplayOf(GdkDisplay* display) {
  return display != nullptr && GDK_IS_X11_DISPLAY(display) ? gdk_x11_display_get_xdisplay(display) : nullptr;
}

// Every open box is answered, so the nested loop it runs returns.
void CloseBoxes() {
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item != nullptr; item = item->next) {
    if (GTK_IS_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data))) {
      gtk_dialog_response(GTK_DIALOG(item->data), GTK_RESPONSE_DELETE_EVENT);
    }
  }
  g_list_free(toplevels);
}

gboolean Ignore(gpointer /*nothing*/) { return G_SOURCE_CONTINUE; }

// The program's keeper starts the window's process with these signals blocked, so one that
// comes before the sources are in place waits for them instead of meeting its default action.
void UnblockSessionEnd() {
  sigset_t session_end{};
  sigemptyset(&session_end);
  for (const int signal : kSessionEndSignals) {
    sigaddset(&session_end, signal);
  }
  pthread_sigmask(SIG_UNBLOCK, &session_end, nullptr);
}

}  // namespace

// GLib keeps its own handler on a signal while any source watches it: these sources stay,
// so the watch's going does not give the signals back their default action.
void IgnoreSessionEndFromNowOn() {
  for (const int signal : kSessionEndSignals) {
    g_unix_signal_add(signal, Ignore, nullptr);
  }
}

SessionEndWatch::SessionEndWatch(TForm& form) : form_(form) {
  for (std::size_t i = 0; i < kSessionEndSignals.size(); ++i) {
    signal_sources_.at(i) = g_unix_signal_add(kSessionEndSignals.at(i), OnSignal, this);
  }
  UnblockSessionEnd();
  if (GApplication* application = g_application_get_default(); GTK_IS_APPLICATION(application)) {
    query_end_ = g_signal_connect(application, "query-end", G_CALLBACK(OnQueryEnd), &form_);
  }
  WatchDisplay();
}

SessionEndWatch::~SessionEndWatch() {
  UnwatchDisplay();
  if (GApplication* application = g_application_get_default(); application != nullptr && query_end_ != 0) {
    g_signal_handler_disconnect(application, query_end_);
  }
  for (const guint source : signal_sources_) {
    g_source_remove(source);
  }
}

void SessionEndWatch::WatchDisplay() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) {
    return;
  }
  display_closed_ = g_signal_connect(display, "closed", G_CALLBACK(OnDisplayClosed), this);
  compositor_watch_ = WatchCompositor(display, this);
  if (Display* x_display = XDisplayOf(display)) {
    toolkit_io_error_ = XSetIOErrorHandler(ReturnFromIoError);
    XSetIOErrorExitHandler(x_display, OnIoErrorExit, this);
  }
}

void SessionEndWatch::UnwatchDisplay() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) {
    return;
  }
  g_signal_handler_disconnect(display, display_closed_);
  if (compositor_watch_ != nullptr) {
    g_source_destroy(compositor_watch_);
    g_source_unref(compositor_watch_);
  }
  if (Display* x_display = XDisplayOf(display)) {
    XSetIOErrorExitHandler(x_display, nullptr, nullptr);
    XSetIOErrorHandler(toolkit_io_error_);
  }
}

void SessionEndWatch::End() {
  form_.EndSession();
  CloseBoxes();
}

void SessionEndWatch::LostDisplay() {
  display_lost_ = true;  // the form's window is not hidden: there is no display to ask
  form_.EndSession();
  ::_exit(form_.ExitCode());
}

}  // namespace platform
