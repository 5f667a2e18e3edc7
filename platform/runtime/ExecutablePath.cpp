#include "platform/runtime/ExecutablePath.h"

#include <sys/types.h>
#include <unistd.h>

#include <string>

namespace platform {

std::string ExecutablePath() {
  // readlink does not say whether the path was cut short, so grow the buffer until the
  // answer leaves room to spare.
  std::string buffer(256, '\0');
  while (true) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) {
      return {};
    }
    if (static_cast<std::size_t>(length) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(length));
      return buffer;
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string FolderOf(std::string_view path) {
  const auto last_slash = path.rfind('/');
  if (last_slash == std::string_view::npos) {
    return {};
  }
  return std::string(path.substr(0, last_slash + 1));
}

}  // namespace platform
