#pragma once
// Runs the GLib main loop, as the program's window would, until a condition holds.

#include <chrono>
#include <functional>

namespace webkit_tests {

// True when `done` came true before `limit` passed.
bool RunLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

// Runs the loop for `span`, for what a page does on its own in that time.
void RunLoopFor(std::chrono::milliseconds span);

}  // namespace webkit_tests
