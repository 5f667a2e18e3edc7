#pragma once
// Why no page process may start now. WebKit ends the whole program when it cannot launch
// one, so the program looks first; what it finds is told in a line on standard error and
// in the browser area's notice, each naming the cause and the remedy.

#include <string>

namespace platform {

enum class LaunchCause {
  Sandbox,       // the sandbox cannot start on this machine
  Folder,        // a folder WebKit hands on to the sandbox cannot be used
  Display,       // the display's socket is out of the sandbox's reach
  ProcessLimit,  // the user's process limit leaves no room for a page process
};

struct LaunchProblem {
  LaunchCause cause = LaunchCause::Sandbox;
  std::string why;            // what was found, in English; for the sandbox, what its trial said
  std::string remedy;         // what to do, in English; empty for the sandbox, whose message has its own
  std::string polish_why;     // the two in Polish, as Pango markup, for the notice
  std::string polish_remedy;  // (the sandbox's notice has its own)

  friend bool operator==(const LaunchProblem&, const LaunchProblem&) = default;
};

// A trial sandbox that failed, or could not run: `why` says how.
[[nodiscard]] LaunchProblem SandboxProblem(std::string why);

// What standard error's line names: the cause and, but for the sandbox's, the remedy.
[[nodiscard]] std::string Reason(const LaunchProblem& problem);

// Pango markup saying that `link` is not shown because of `problem`, and what to do.
[[nodiscard]] std::string LaunchNotice(const std::string& link, const LaunchProblem& problem);

// Text as it stands in Pango markup, whatever characters of markup it holds.
[[nodiscard]] std::string MarkupLiteral(const std::string& text);

}  // namespace platform
