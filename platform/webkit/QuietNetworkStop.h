#pragma once
// Works around the page process's two lines on standard error for each load it has in the
// network process when that process ends, seen in WebKitGTK 2.50.6: "ERROR: WebKit
// encountered an internal error. This is a WebKit bug." and the place it comes from,
// WebLoaderStrategy::internallyFailedLoadTimerFired(). A page burying the network process has
// thousands of loads in it, and a walk of days would fill the user's journal: a walk of 41
// minutes stopped the process 18 times and left 345,275 such pairs. So before the network
// process is stopped, the page's loads are stopped in its view, as the menu's stop does, and
// a question its page process answers after that stop tells that it has let go of them (the
// flood of the network-process tests: 17,700 lines before, none after). A process that does
// not answer in time is not waited for; a process the program ends at the same time leaves
// nothing either.
// Gone when: NetworkProcessBuriedTest.StoppingItLeavesOneLineOnStandardError passes with
// Start() running `then` at once; then this file may go.

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>

#include "platform/forms/Clock.h"
#include "platform/gtk/GObjectPtr.h"

namespace platform {

class QuietNetworkStop {
 public:
  explicit QuietNetworkStop(Clock& clock) : clock_(clock) {}
  ~QuietNetworkStop();
  QuietNetworkStop(const QuietNetworkStop&) = delete;
  QuietNetworkStop& operator=(const QuietNetworkStop&) = delete;
  QuietNetworkStop(QuietNetworkStop&&) = delete;
  QuietNetworkStop& operator=(QuietNetworkStop&&) = delete;

  // Stops the loads of the page `view` shows, and runs `then` from the main loop once its
  // process has let go of them, or has not said so in time. A stop under way gives way.
  void Start(WebKitWebView* view, std::function<void()> then);

 private:
  static void Answered(GObject* view, GAsyncResult* result, gpointer data);
  void Done();
  void Forget();

  Clock& clock_;
  std::function<void()> then_;
  GObjectPtr<GCancellable> asking_;  // the question not yet answered
  std::unique_ptr<Clock::Alarm> limit_;
};

}  // namespace platform
