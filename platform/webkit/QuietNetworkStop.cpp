#include "platform/webkit/QuietNetworkStop.h"

#include <chrono>
#include <utility>

namespace platform {

namespace {

// A page process answers in milliseconds, even under a page flooding the network process,
// and within some hundreds on a busy machine; one a script holds does not answer at all.
constexpr std::chrono::milliseconds kAnswerAtMost{1000};

}  // namespace

QuietNetworkStop::~QuietNetworkStop() { Forget(); }

void QuietNetworkStop::Start(WebKitWebView* view, std::function<void()> then) {
  Forget();
  then_ = std::move(then);
  webkit_web_view_stop_loading(view);
  asking_.reset(g_cancellable_new());
  // Any question the page process answers does, for it answers in order: whether it could copy.
  webkit_web_view_can_execute_editing_command(view, WEBKIT_EDITING_COMMAND_COPY, asking_.get(),
                                              &QuietNetworkStop::Answered, this);
  limit_ = clock_.ScheduleAt(clock_.Now() + kAnswerAtMost, [this] { Done(); });
}

void QuietNetworkStop::Answered(GObject* view, GAsyncResult* result, gpointer data) {
  GError* error = nullptr;
  (void)webkit_web_view_can_execute_editing_command_finish(WEBKIT_WEB_VIEW(view), result, &error);
  const bool forgotten =
      error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) != FALSE;
  g_clear_error(&error);
  if (!forgotten) {  // a forgotten question's stop may be gone
    static_cast<QuietNetworkStop*>(data)->Done();
  }
}

void QuietNetworkStop::Done() {
  Forget();
  if (auto then = std::exchange(then_, nullptr)) {
    then();
  }
}

void QuietNetworkStop::Forget() {
  limit_.reset();
  if (asking_) {
    g_cancellable_cancel(asking_.get());
    asking_.reset();
  }
}

}  // namespace platform
