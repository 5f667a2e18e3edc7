#pragma once
// A file's whole text, told apart from a file that is not there and one that cannot be read.

#include <cstddef>
#include <string>

namespace platform {

// A text file larger than this is no hand-written list; it counts as unreadable rather
// than taking the memory and the time it would.
inline constexpr std::size_t kMaxTextFileSize = std::size_t{1} << 30;

struct FileText {
  enum class State { Read, Missing, Unreadable };
  State state = State::Missing;
  std::string text;  // empty unless Read
};

[[nodiscard]] FileText ReadFileText(const std::string& path);

}  // namespace platform
