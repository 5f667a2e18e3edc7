/*
 * Reads a file whole, reporting only ENOENT as missing and other failures as unreadable, so
 * callers can avoid overwriting unseen contents.
 */
#include "platform/inifile/FileText.h"

#include <fcntl.h>

#include <cerrno>
#include <utility>

#include "platform/inifile/FileDescriptor.h"
#include "platform/inifile/PosixIo.h"

namespace platform {

FileText ReadFileText(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting for a writer on a FIFO.
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!file.IsOpen()) {
    return {errno == ENOENT ? FileText::State::Missing : FileText::State::Unreadable, {}};
  }
  auto text = ReadAll(file.Get(), kMaxTextFileSize);
  if (!text) {
    return {FileText::State::Unreadable, {}};
  }
  return {FileText::State::Read, std::move(*text)};
}

}  // namespace platform
