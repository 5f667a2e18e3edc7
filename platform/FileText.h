#pragma once
// A file's whole text, told apart from a file that is not there and one that cannot be read.

#include <string>

namespace platform {

struct FileText {
  enum class State { Read, Missing, Unreadable };
  State state = State::Missing;
  std::string text;  // empty unless Read
};

[[nodiscard]] FileText ReadFileText(const std::string& path);

}  // namespace platform
