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
  if (starting_) {
    g_cancellable_cancel(starting_.get());
  }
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

void NetworkProcessWatch::ReleaseLater(std::unique_ptr<Question> question) {
  // WebKit lets go of the question's cookie or data manager once its call returns; the
  // context goes only after that.
  g_idle_add(
      [](gpointer context) -> gboolean {
        g_object_unref(context);
        return G_SOURCE_REMOVE;
      },
      question->context.release());
}

void NetworkProcessWatch::Answered(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Question> question(static_cast<Question*>(data));
  auto* watch = question->watch;
  ReleaseLater(std::move(question));
  GError* error = nullptr;
  (void)webkit_cookie_manager_get_accept_policy_finish(WEBKIT_COOKIE_MANAGER(source), result, &error);
  const bool forgotten =
      error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) != FALSE;
  g_clear_error(&error);
  if (!forgotten) {  // a forgotten question's watch may be gone
    watch->TookAnswer();
  }
}

void NetworkProcessWatch::StartNext() {
  if (starting_) {
    g_cancellable_cancel(starting_.get());
  }
  starting_.reset(g_cancellable_new());
  auto question = std::make_unique<Question>(
      Question{this, GObjectPtr<WebKitWebContext>(WEBKIT_WEB_CONTEXT(g_object_ref(context_)))});
  // Little data of a kind only the network process holds; asking for it starts one.
  webkit_website_data_manager_fetch(webkit_web_context_get_website_data_manager(context_),
                                    WEBKIT_WEBSITE_DATA_HSTS_CACHE, starting_.get(), Started,
                                    question.release());
}

void NetworkProcessWatch::Started(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Question> question(static_cast<Question*>(data));
  auto* watch = question->watch;
  ReleaseLater(std::move(question));
  GError* error = nullptr;
  GList* found =
      webkit_website_data_manager_fetch_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, &error);
  const bool forgotten =
      error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) != FALSE;
  g_list_free_full(found, reinterpret_cast<GDestroyNotify>(webkit_website_data_unref));
  g_clear_error(&error);
  if (forgotten) {
    return;
  }
  watch->starting_.reset();
  if (--watch->starts_left_ > 0) {
    watch->StartNext();
  } else {
    watch->listener_.started();
  }
}

void NetworkProcessWatch::TookAnswer() {
  answers_.Answered(NetworkAnswers::Clock::now());
  Forget();
}

bool NetworkProcessWatch::Stop() {
  Forget();
  answers_.ProcessStopped();
  bool stopped = false;
  for (const pid_t pid : OwnProcessesNamed(kNetworkProcessName)) {
    stopped = WatchedProcess(pid).Kill() || stopped;
  }
  if (stopped) {
    // The first question may still go to the old process's closed line, and be answered,
    // with nothing, only once WebKit has seen that process go; the second starts the next.
    starts_left_ = 2;
    StartNext();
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
