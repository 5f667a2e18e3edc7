#pragma once
// WebKit's network process takes every page's requests on one thread. A page can bury it
// under more requests than it gets through (hundreds of frames sent to new addresses every
// few milliseconds), and it then takes minutes to reach the next visit's request, long after
// that page has gone. The watch asks it a question now and then; a process that leaves one
// unanswered long is held, and can be stopped: WebKit starts a new one for the next request.
// One that is held, or answers late time after time, may be being buried (NetworkAnswers):
// when the page shown is flooding it, that page is stilled and the process stopped.

#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>

#include "platform/gtk/GObjectPtr.h"
#include "platform/webkit/NetworkAnswers.h"

namespace platform {

class NetworkProcessWatch {
 public:
  // `stopped` runs when a held process has been stopped. `burying` runs when one may be being
  // buried; it stills the page doing it and says true, or says false when no page shown
  // floods it, and the process is left to the visit steps.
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
  // when its latest answers came late and a page `flooded` it; true when it did. One that
  // has not answered yet is left to start.
  bool StopIfHeldFor(std::chrono::milliseconds at_most, bool flooded);

 private:
  // A question on its way, and what WebKit needs until it is done with it.
  struct Question {
    NetworkProcessWatch* watch;
    // The cookie manager is the context's: were the context to go first, the manager the
    // question holds would go after it, into a context no longer there.
    GObjectPtr<WebKitWebContext> context;
  };

  static void Answered(GObject* source, GAsyncResult* result, gpointer data);
  void TookAnswer();
  void Tick();
  void Ask();
  void StopHeldProcess();
  void Forget();

  WebKitWebContext* context_;
  WebKitCookieManager* cookies_;
  std::function<void()> stopped_;
  std::function<bool()> burying_;
  GObjectPtr<GCancellable> asking_;  // the question not yet answered
  NetworkAnswers answers_;
  guint ticks_ = 0;
};

}  // namespace platform
