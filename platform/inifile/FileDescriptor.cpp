/*
 * The destructor and move assignment both release the descriptor through Close().
 */
#include "platform/inifile/FileDescriptor.h"

#include <unistd.h>

namespace platform {

FileDescriptor::~FileDescriptor() { Close(); }

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

bool FileDescriptor::Close() {
  if (fd_ < 0) {
    return true;
  }
  // Cleared before the result is known: after a failed close the number may already be reused.
  const int result = ::close(std::exchange(fd_, -1));
  return result == 0;
}

}  // namespace platform
