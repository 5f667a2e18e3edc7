#include "platform/webkit/NetworkProcessWatch.h"

#include <memory>
#include <utility>

#include "platform/webkit/OwnProcesses.h"
#include "platform/webkit/PageMemoryWatch.h"

namespace platform {

namespace {

// The kernel cuts command names to 15 characters.
constexpr const char* kNetworkProcessName = "WebKitNetworkPr";
// Often enough that a held process is known within a second of a step, seldom enough to
// cost nothing while a page loads.
constexpr std::chrono::milliseconds kAskEvery{250};

}  // namespace

NetworkProcessWatch::NetworkProcessWatch(WebKitWebContext* context, Clock& clock, Listener listener)
    : context_(context),
      cookies_(webkit_web_context_get_cookie_manager(context)),
      clock_(clock),
      listener_(std::move(listener)) {}

NetworkProcessWatch::~NetworkProcessWatch() {
  tick_.reset();
  Forget();
}

void NetworkProcessWatch::Wake() {
  if (tick_) {
    return;
  }
  Ask();
  tick_ = clock_.ScheduleAt(clock_.Now() + kAskEvery, [this] { Tick(); });
}

bool NetworkProcessWatch::Held(std::chrono::milliseconds at_most, bool flooded) const {
  return answers_.StopAtAStep(at_most, flooded, NetworkAnswers::Clock::now());
}

void NetworkProcessWatch::Tick() {
  tick_.reset();
  // A process that may be buried is watched until it answers or is stopped: the page
  // burying it may flood it by fits and starts, on a busy machine.
  const bool may_be_buried = answers_.MayBeBuried(NetworkAnswers::Clock::now());
  if (may_be_buried) {
    listener_.may_be_buried();
  }
  if (!may_be_buried && !listener_.matters()) {
    return;  // asked no more until woken
  }
  Ask();
  tick_ = clock_.ScheduleAt(clock_.Now() + kAskEvery, [this] { Tick(); });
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
  listener_.answered();
}

bool NetworkProcessWatch::Stop() {
  Forget();
  answers_.ProcessStopped();
  bool stopped = false;
  for (const pid_t pid : OwnProcessesNamed(kNetworkProcessName)) {
    stopped = WatchedProcess(pid).Kill() || stopped;
  }
  return stopped;
}

void NetworkProcessWatch::Forget() {
  answers_.TakenBack();
  if (asking_) {
    g_cancellable_cancel(asking_.get());
    asking_.reset();
  }
}

}  // namespace platform
