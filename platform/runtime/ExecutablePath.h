#pragma once
// Where the running program lies, for the files kept beside it.

#include <string>
#include <string_view>

namespace platform {

// The full path of the running executable, as the kernel reports it in /proc/self/exe;
// empty when it cannot be read.
[[nodiscard]] std::string ExecutablePath();

// The folder part of a path: everything up to and including its last '/'; empty when
// the path has none.
[[nodiscard]] std::string FolderOf(std::string_view path);

}  // namespace platform
