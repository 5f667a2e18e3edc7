#pragma once
// What the window's process tells its keeper, one record per message: where the walk
// stands after a step, the fatal error the engine ends the process with, and that the
// window has closed for good with the program's exit code. A record is one line of text.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/forms/WalkReporter.h"

namespace keeper {

struct FatalError {
  std::string Message;
  friend bool operator==(const FatalError&, const FatalError&) = default;
};

struct WindowClosed {
  int ExitCode = 0;
  friend bool operator==(const WindowClosed&, const WindowClosed&) = default;
};

using Record = std::variant<platform::WalkReport, FatalError, WindowClosed>;

// A fatal error's message is cut to this many bytes; line breaks become spaces.
inline constexpr std::size_t kLongestMessage = 2000;

[[nodiscard]] std::string Encode(const Record& record);
// The record a line holds; nothing for a line that is no record.
[[nodiscard]] std::optional<Record> Decode(std::string_view line);

}  // namespace keeper
