#pragma once
// WebKit's network process takes every page's requests on one thread. A page can bury it
// under more requests than it gets through (hundreds of frames sent to new addresses every
// few milliseconds), and it then takes minutes to reach the next visit's request, long after
// that page has gone. The watch asks it a question now and then; a process that leaves one
// unanswered long is held, and can be stopped: WebKit starts a new one for the next request.
// One that is held and keeps working meanwhile is being buried: the page doing it is told
// of, and the process is stopped once that page has been stilled.

#include <sys/types.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <optional>

#include "platform/gtk/GObjectPtr.h"

namespace platform {

class NetworkProcessWatch {
 public:
  // `stopped` runs when a held process has been stopped. `burying` runs when one is being
  // buried; it stills the page doing it and says true, or says false when it cannot tell
  // which page that is, and the process is left to the visit steps.
  NetworkProcessWatch(WebKitWebContext* context, std::function<void()> stopped,
                      std::function<bool()> burying);
  ~NetworkProcessWatch();
  NetworkProcessWatch(const NetworkProcessWatch&) = delete;
  NetworkProcessWatch& operator=(const NetworkProcessWatch&) = delete;
  NetworkProcessWatch(NetworkProcessWatch&&) = delete;
  NetworkProcessWatch& operator=(NetworkProcessWatch&&) = delete;

  // From now on a question goes to the network process every little while, the first at once.
  void Start();
  // Stops the network process when its latest question has waited `at_most` already, or
  // when it is being buried; true when it did. A buried process stays buried for seconds,
  // while on a busy machine a healthy one may take a moment to answer: only a question still
  // waiting counts, or late answers from a process working hard. A process that has not
  // answered once may still be starting, slowly on a busy machine: WebKit ends the program
  // when one is killed before its start is through, so it is left alone.
  bool StopIfHeldFor(std::chrono::milliseconds at_most);

 private:
  // A question on its way, and what WebKit needs until it is done with it.
  struct Question {
    NetworkProcessWatch* watch;
    // The cookie manager is the context's: were the context to go first, the manager the
    // question holds would go after it, into a context no longer there.
    GObjectPtr<WebKitWebContext> context;
  };

  // The process's work since the question, looked at once it has waited a little.
  struct Work {
    pid_t pid = 0;
    std::chrono::milliseconds processor_time{};
    std::chrono::steady_clock::time_point when;
  };

  static void Answered(GObject* source, GAsyncResult* result, gpointer data);
  void TookAnswer();
  void Tick();
  void Ask();
  [[nodiscard]] std::chrono::milliseconds Waited() const;
  // A question still waiting at a tick has the process's work counted from then on.
  void LookAtItsWork();
  // The process has used a quarter of the time or more since then.
  [[nodiscard]] bool WorkedHard() const;
  // Its latest answers came late, as a buried process's do.
  [[nodiscard]] bool AnswersLate() const;
  [[nodiscard]] bool BeingBuried() const;
  void StopHeldProcess();
  void Forget();

  WebKitWebContext* context_;
  WebKitCookieManager* cookies_;
  std::function<void()> stopped_;
  std::function<bool()> burying_;
  GObjectPtr<GCancellable> asking_;  // the question not yet answered
  std::chrono::steady_clock::time_point asked_at_;
  std::optional<Work> work_;  // of the process the waiting question went to
  int late_answers_ = 0;      // in a row, from a process working hard
  bool answered_ = false;     // since the process was stopped last: it has started
  guint ticks_ = 0;
};

}  // namespace platform
