#pragma once
// Whether there is a graphical desktop to show the window on. Without one GTK says only
// "cannot open display:"; the program says what it needs instead.

#include <optional>
#include <string>

namespace platform {

// Opens the display GTK would use; nothing when it opens, otherwise one line saying why
// not and what the program needs. Starts GTK when it succeeds.
[[nodiscard]] std::optional<std::string> WhyNoDesktop();

}  // namespace platform
