#pragma once
// Runs the GLib main loop, as the program's window would, until a condition holds.

#include <chrono>
#include <functional>

namespace gtk_test_support {

// True when `done` came true before `limit` passed.
bool RunLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

// Runs the loop for `span`, for what a page or a timer does on its own in that time.
void RunLoopFor(std::chrono::milliseconds span);

}  // namespace gtk_test_support
