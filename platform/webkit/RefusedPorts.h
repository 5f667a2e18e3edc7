#pragma once
// The ports a browser never opens for a web page: those of other services (mail's 25, the
// echo and discard ports 7 and 9, …), which a page could otherwise talk to, and port 0.
// WebKit refuses them without a word: the view shows an empty page and reports no failure.

#include <optional>
#include <string>

namespace platform {

// The port of the http or https `address` when the browser refuses to open it; nothing
// for an address it opens, one with no port given, and one of another kind.
[[nodiscard]] std::optional<int> RefusedPort(const std::string& address);

}  // namespace platform
