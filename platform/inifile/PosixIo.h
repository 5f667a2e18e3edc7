#pragma once
// Whole reads and writes on a file descriptor, carrying on after short transfers and
// interruptions.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Writes all of data at offset; false on the first error.
[[nodiscard]] bool WriteAllAt(int fd, std::string_view data, off_t offset);

// Everything from the start of a regular file to its end; nothing on an error, for
// anything but a regular file, or for a file of more than max_size bytes.
[[nodiscard]] std::optional<std::string> ReadAll(int fd, std::size_t max_size);

}  // namespace platform
