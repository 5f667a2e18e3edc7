#include "MainLoop.h"

#include <glib.h>

#include <thread>

namespace gtk_test_support {

bool RunLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    // The condition may wait on the page server's thread, which does not wake the loop.
    if (!g_main_context_iteration(nullptr, FALSE)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  return true;
}

void RunLoopFor(std::chrono::milliseconds span) {
  RunLoopUntil([] { return false; }, span);
}

}  // namespace gtk_test_support
