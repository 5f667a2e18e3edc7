/*
 * Transfers whole buffers with pread and pwrite at explicit offsets, so neither function depends
 * on the descriptor's own file position or moves it.
 */
#include "platform/inifile/PosixIo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

constexpr std::size_t kReadChunk = std::size_t{1} << 16;

}  // namespace

bool WriteAllAt(int fd, std::string_view data, off_t offset) {
  while (!data.empty()) {
    const ssize_t written = ::pwrite(fd, data.data(), data.size(), offset);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    // A write of zero bytes counts as a failure, since repeating it might never end.
    if (written <= 0) {
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
    offset += written;
  }
  return true;
}

std::optional<std::string> ReadAll(int fd, std::size_t max_size) {
  struct stat status {};
  // The size is checked before memory is reserved for it.
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
      static_cast<std::size_t>(status.st_size) > max_size) {
    return std::nullopt;
  }
  std::string text;
  text.reserve(static_cast<std::size_t>(status.st_size));
  std::string chunk(kReadChunk, '\0');
  for (off_t offset = 0;;) {
    const ssize_t got = ::pread(fd, chunk.data(), chunk.size(), offset);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return std::nullopt;
    }
    // Only a read of zero bytes is the end; the size from fstat is just a hint, as the file may
    // change meanwhile.
    if (got == 0) {
      return text;
    }
    text.append(chunk.data(), static_cast<std::size_t>(got));
    if (text.size() > max_size) {
      return std::nullopt;  // it grew while we read
    }
    offset += got;
  }
}

}  // namespace platform
