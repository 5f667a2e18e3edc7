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
// A healthy process answers in milliseconds, however busy the machine: it may wait for a
// processor, but it then uses little of one. A buried one uses all it is given (on a machine
// with every core busy still a good part of one) and answers late, or not at all. It is
// known by a question answered this late, twice running, or left waiting the longer time,
// while it worked a quarter of that time or more.
constexpr std::chrono::milliseconds kLateAnswer{500};
constexpr std::chrono::milliseconds kBuriedAfter{1000};
constexpr int kLateAnswersOfABuriedOne = 2;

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

bool NetworkProcessWatch::StopIfHeldFor(std::chrono::milliseconds at_most) {
  const bool held = asking_ && Waited() >= at_most;
  if (!answered_ || !(held || AnswersLate())) {
    return false;
  }
  StopHeldProcess();
  return true;
}

void NetworkProcessWatch::Tick() {
  if (BeingBuried() && burying_()) {
    StopHeldProcess();
    return;
  }
  LookAtItsWork();
  Ask();
}

std::chrono::milliseconds NetworkProcessWatch::Waited() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked_at_);
}

void NetworkProcessWatch::LookAtItsWork() {
  if (!asking_ || work_) {
    return;
  }
  const auto running = OwnProcessesNamed(kNetworkProcessName);
  const auto used = running.size() == 1 ? ProcessorTimeOf(running.front()) : std::nullopt;
  if (used) {
    work_ = Work{running.front(), *used, std::chrono::steady_clock::now()};
  }
}

bool NetworkProcessWatch::WorkedHard() const {
  if (!work_) {
    return false;
  }
  const auto used = ProcessorTimeOf(work_->pid);
  return used && (*used - work_->processor_time) * 4 >= std::chrono::steady_clock::now() - work_->when;
}

bool NetworkProcessWatch::AnswersLate() const { return late_answers_ >= kLateAnswersOfABuriedOne; }

bool NetworkProcessWatch::BeingBuried() const {
  return answered_ && (AnswersLate() || (asking_ && Waited() >= kBuriedAfter && WorkedHard()));
}

void NetworkProcessWatch::Ask() {
  if (asking_) {
    return;
  }
  asking_.reset(g_cancellable_new());
  asked_at_ = std::chrono::steady_clock::now();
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
  const bool late = Waited() >= kLateAnswer && WorkedHard();
  late_answers_ = late ? late_answers_ + 1 : 0;
  answered_ = true;
  Forget();
}

void NetworkProcessWatch::StopHeldProcess() {
  Forget();
  answered_ = false;  // the next one WebKit starts must start first
  late_answers_ = 0;
  bool stopped = false;
  for (const pid_t pid : OwnProcessesNamed(kNetworkProcessName)) {
    stopped = WatchedProcess(pid).Kill() || stopped;
  }
  if (stopped) {
    stopped_();
  }
}

void NetworkProcessWatch::Forget() {
  work_.reset();
  if (asking_) {
    g_cancellable_cancel(asking_.get());
    asking_.reset();
  }
}

}  // namespace platform
