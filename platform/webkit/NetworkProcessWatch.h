#pragma once
// WebKit's network process takes every page's requests on one thread. A page can bury it
// under more requests than it gets through (hundreds of frames sent to new addresses every
// few milliseconds), and it then takes minutes to reach the next visit's request, long after
// that page has gone. The watch asks it a question now and then; a process slow to answer
// is held, and can be stopped: WebKit starts a new one for the next request.

#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <optional>

#include "platform/gtk/GObjectPtr.h"

namespace platform {

class NetworkProcessWatch {
 public:
  // `stopped` runs when a held process has been stopped.
  NetworkProcessWatch(WebKitWebContext* context, std::function<void()> stopped);
  ~NetworkProcessWatch();
  NetworkProcessWatch(const NetworkProcessWatch&) = delete;
  NetworkProcessWatch& operator=(const NetworkProcessWatch&) = delete;
  NetworkProcessWatch(NetworkProcessWatch&&) = delete;
  NetworkProcessWatch& operator=(NetworkProcessWatch&&) = delete;

  // From now on a question goes to the network process every little while, the first at once.
  void Start();
  // Stops the network process when the question it was asked last has waited `at_most` or
  // longer for its answer, or is still waiting that long; true when it did. A process that
  // has not answered once may still be starting, slowly on a busy machine: WebKit ends the
  // program when one is killed before its start is through, so it is left alone.
  bool StopIfSlowerThan(std::chrono::milliseconds at_most);

 private:
  // A question on its way, and what WebKit needs until it is done with it.
  struct Question {
    NetworkProcessWatch* watch;
    // The cookie manager is the context's: were the context to go first, the manager the
    // question holds would go after it, into a context no longer there.
    GObjectPtr<WebKitWebContext> context;
  };

  static void Answered(GObject* source, GAsyncResult* result, gpointer data);
  void Ask();
  void StopHeldProcess();
  void Forget();

  WebKitWebContext* context_;
  WebKitCookieManager* cookies_;
  std::function<void()> stopped_;
  GObjectPtr<GCancellable> asking_;  // the question not yet answered
  std::chrono::steady_clock::time_point asked_at_;
  std::chrono::steady_clock::duration last_answer_took_{};
  bool answered_ = false;  // since the process was stopped last: it has started
  guint ticks_ = 0;
};

}  // namespace platform
