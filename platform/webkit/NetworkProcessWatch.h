#pragma once
// Works around WebKit's one network process being buried by a page, seen in WebKitGTK
// 2.50.6: it takes every page's requests on one thread, and a page can bury it under more
// than it gets through (hundreds of frames sent to new addresses every few milliseconds); it
// then takes minutes to reach the next visit's request, long after that page has gone, and
// WebKit neither notices nor lets a program choose another process for a request. The watch
// asks it a question while its answers matter (EnginePolicy::NetworkAnswersMatter: from a
// step until its page has come, and while a page floods it); a process that leaves one
// unanswered long is held, and can be stopped. WebKit would start the next one only for the
// next page's request (a question of the cookie policy is answered without one), so the
// watch has it started at once, by asking for site data only a running process holds.
// One that is held, or answers late time after time, may be being buried (NetworkAnswers).
// Gone when: a page sending 300 requests to another server every 20 ms no longer delays the
// next visit by more than a plain page does with the watch left out (NetworkProcess_test.cpp);
// then this file and NetworkAnswers may go.

#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <memory>

#include "platform/forms/Clock.h"
#include "platform/gtk/GObjectPtr.h"
#include "platform/webkit/NetworkAnswers.h"

namespace platform {

class NetworkProcessWatch {
 public:
  // What the watch tells of the process.
  struct Listener {
    std::function<bool()> matters;        // whether its answers matter now
    std::function<void()> may_be_buried;  // its answers say it may be being buried
    std::function<void()> started;        // the one started after a stop has answered
  };

  NetworkProcessWatch(WebKitWebContext* context, Clock& clock, Listener listener);
  ~NetworkProcessWatch();
  NetworkProcessWatch(const NetworkProcessWatch&) = delete;
  NetworkProcessWatch& operator=(const NetworkProcessWatch&) = delete;
  NetworkProcessWatch(NetworkProcessWatch&&) = delete;
  NetworkProcessWatch& operator=(NetworkProcessWatch&&) = delete;

  // Asks now, and every little while for as long as the answers matter.
  void Wake();
  // Its latest question has waited `at_most` already, or its latest answers came late and a
  // page `flooded` it. One that has not answered yet may still be starting, and is not held.
  [[nodiscard]] bool Held(std::chrono::milliseconds at_most, bool flooded) const;
  // Stops the network process now, and has WebKit start the next one at once; true when
  // one was running.
  bool Stop();

 private:
  // A question on its way, and what WebKit needs until it is done with it.
  struct Question {
    NetworkProcessWatch* watch;
    // The cookie manager is the context's: were the context to go first, the manager the
    // question holds would go after it, into a context no longer there.
    GObjectPtr<WebKitWebContext> context;
  };

  static void Answered(GObject* source, GAsyncResult* result, gpointer data);
  static void Started(GObject* source, GAsyncResult* result, gpointer data);
  // The question's context is let go of once WebKit has let go of what it asked.
  static void ReleaseLater(std::unique_ptr<Question> question);
  void StartNext();
  void TookAnswer();
  void Tick();
  void Ask();
  void Forget();

  WebKitWebContext* context_;
  WebKitCookieManager* cookies_;
  Clock& clock_;
  Listener listener_;
  GObjectPtr<GCancellable> asking_;    // the question not yet answered
  GObjectPtr<GCancellable> starting_;  // the next process, started after a stop
  int starts_left_ = 0;                // questions still to ask for it
  NetworkAnswers answers_;
  std::unique_ptr<Clock::Alarm> tick_;
};

}  // namespace platform
