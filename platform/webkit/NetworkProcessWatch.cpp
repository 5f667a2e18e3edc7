#include "platform/webkit/NetworkProcessWatch.h"

#include <memory>
#include <utility>

#include "platform/webkit/OwnProcesses.h"
#include "platform/webkit/PageMemoryWatch.h"

namespace platform {

namespace {

// The kernel cuts command names to 15 characters.
constexpr const char* kNetworkProcessName = "WebKitNetworkPr";
// Often enough that a held process is known before the next visit is due, seldom enough to
// cost nothing while a page waits.
constexpr std::chrono::milliseconds kAskEvery{250};

}  // namespace

NetworkProcessWatch::NetworkProcessWatch(WebKitWebContext* context, std::function<void()> stopped,
                                         std::function<bool()> burying)
    : context_(context),
      cookies_(webkit_web_context_get_cookie_manager(context)),
      stopped_(std::move(stopped)),
      burying_(std::move(burying)) {}

NetworkProcessWatch::~NetworkProcessWatch() {
  if (ticks_ != 0) {
    g_source_remove(ticks_);
  }
  Forget();
}

void NetworkProcessWatch::Start() {
  if (ticks_ != 0) {
    return;
  }
  Ask();
  ticks_ = g_timeout_add(
      static_cast<guint>(kAskEvery.count()),
      [](gpointer data) -> gboolean {
        static_cast<NetworkProcessWatch*>(data)->Tick();
        return G_SOURCE_CONTINUE;
      },
      this);
}

bool NetworkProcessWatch::StopIfHeldFor(std::chrono::milliseconds at_most, bool flooded) {
  if (!answers_.StopAtAStep(at_most, flooded, NetworkAnswers::Clock::now())) {
    return false;
  }
  StopHeldProcess();
  return true;
}

void NetworkProcessWatch::Tick() {
  if (answers_.MayBeBuried(NetworkAnswers::Clock::now()) && burying_()) {
    StopHeldProcess();
    return;
  }
  Ask();
}

void NetworkProcessWatch::Ask() {
  if (asking_) {
    return;
  }
  asking_.reset(g_cancellable_new());
  answers_.Asked(NetworkAnswers::Clock::now());
  // Any question does: the cookie policy is a field the network process answers at once.
  auto question = std::make_unique<Question>(
      Question{this, GObjectPtr<WebKitWebContext>(WEBKIT_WEB_CONTEXT(g_object_ref(context_)))});
  webkit_cookie_manager_get_accept_policy(cookies_, asking_.get(), Answered, question.release());
}

void NetworkProcessWatch::Answered(GObject* source, GAsyncResult* result, gpointer data) {
  const std::unique_ptr<Question> question(static_cast<Question*>(data));
  // WebKit lets go of the question's cookie manager once this call returns; the context
  // goes only after that.
  g_idle_add(
      [](gpointer context) -> gboolean {
        g_object_unref(context);
        return G_SOURCE_REMOVE;
      },
      question->context.release());
  GError* error = nullptr;
  (void)webkit_cookie_manager_get_accept_policy_finish(WEBKIT_COOKIE_MANAGER(source), result, &error);
  const bool forgotten =
      error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) != FALSE;
  g_clear_error(&error);
  if (!forgotten) {  // a forgotten question's watch may be gone
    question->watch->TookAnswer();
  }
}

void NetworkProcessWatch::TookAnswer() {
  answers_.Answered(NetworkAnswers::Clock::now());
  Forget();
}

void NetworkProcessWatch::StopHeldProcess() {
  Forget();
  answers_.ProcessStopped();
  bool stopped = false;
  for (const pid_t pid : OwnProcessesNamed(kNetworkProcessName)) {
    stopped = WatchedProcess(pid).Kill() || stopped;
  }
  if (stopped) {
    stopped_();
  }
}

void NetworkProcessWatch::Forget() {
  answers_.TakenBack();
  if (asking_) {
    g_cancellable_cancel(asking_.get());
    asking_.reset();
  }
}

}  // namespace platform
