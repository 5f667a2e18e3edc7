#pragma once
// WebKit runs each web page in a bubblewrap sandbox, and ends the whole program when that
// sandbox fails to start. These check beforehand whether it can start on this machine,
// and word what the user can do when it cannot.

#include <optional>
#include <string>

namespace platform {

// Why the sandbox cannot start here; nothing when a trial sandbox ran.
[[nodiscard]] std::optional<std::string> WhySandboxCannotStart();

// WebKit's own switch, WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS, set by the user.
[[nodiscard]] bool SandboxSwitchedOff();

// The message for standard error, naming the cause and the remedies.
[[nodiscard]] std::string SandboxFailureMessage(const std::string& why);

// The message for standard error when the user has switched the sandbox off.
[[nodiscard]] std::string SandboxOffMessage();

}  // namespace platform
