#include "platform/inifile/InPlaceRewrite.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>

#include "platform/inifile/FileText.h"
#include "platform/inifile/PosixIo.h"

namespace platform {

namespace {

// Reserves the blocks a longer text needs without changing the file's length, so that a
// full disk is found before the first byte is overwritten. File systems that cannot
// reserve are left to the write, which puts the old bytes back when it fails.
bool ClaimRoom(int fd, std::size_t old_size, std::size_t new_size) {
  if (new_size <= old_size) {
    return true;
  }
  int result = 0;
  do {
    result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(old_size),
                         static_cast<off_t>(new_size - old_size));
  } while (result != 0 && errno == EINTR);
  return result == 0 || errno == EOPNOTSUPP || errno == ENOSYS;
}

// Makes the file hold text, whose bytes before offset it holds already, and, when
// set_length is false, also those from end on. Only system calls that are safe in a
// forked child.
bool Settle(int fd, std::string_view text, std::size_t offset, std::size_t end, bool set_length) noexcept {
  return WriteAllAt(fd, text.substr(offset, end - offset), static_cast<off_t>(offset)) &&
         (!set_length || ::ftruncate(fd, static_cast<off_t>(text.size())) == 0) && ::fsync(fd) == 0;
}

enum class WorkResult { Succeeded, Failed, Unknown };

// Runs work in a forked child with every signal blocked and waits for it, so that once it
// has begun it ends whatever becomes of this process. Where no child can be started the
// work runs here. Unknown when the child's end cannot be learnt (SIGCHLD ignored).
WorkResult RunBeyondAKill(const std::function<bool()>& work) {
  sigset_t all{};
  sigset_t before{};
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &before);
  const pid_t child = ::fork();
  if (child == 0) {
    ::_exit(work() ? 0 : 1);
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (child < 0) {
    return work() ? WorkResult::Succeeded : WorkResult::Failed;
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      return WorkResult::Unknown;
    }
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? WorkResult::Succeeded : WorkResult::Failed;
}

bool Holds(int fd, std::string_view text) {
  const auto now = ReadAll(fd, kMaxTextFileSize);
  return now && *now == text;
}

}  // namespace

ChangedSpan ChangedSpanOf(std::string_view old_text, std::string_view new_text) {
  const std::size_t shorter = std::min(old_text.size(), new_text.size());
  const std::size_t offset = static_cast<std::size_t>(
      std::ranges::mismatch(old_text.substr(0, shorter), new_text.substr(0, shorter)).in1 - old_text.begin());
  if (old_text.size() != new_text.size()) {
    return {offset, old_text.size(), new_text.size()};
  }
  std::size_t end = old_text.size();
  while (end > offset && old_text[end - 1] == new_text[end - 1]) {
    --end;
  }
  return {offset, end, end};
}

bool RewriteInPlace(int fd, std::string_view old_text, std::string_view new_text) {
  if (old_text == new_text) {
    return true;
  }
  if (!ClaimRoom(fd, old_text.size(), new_text.size())) {
    return false;
  }
  const ChangedSpan span = ChangedSpanOf(old_text, new_text);
  const bool length_changes = old_text.size() != new_text.size();
  const auto rewrite = [&]() noexcept {
    if (Settle(fd, new_text, span.offset, span.new_end, new_text.size() < old_text.size())) {
      return true;
    }
    [[maybe_unused]] const bool restored = Settle(fd, old_text, span.offset, span.old_end, length_changes);
    return false;
  };
  switch (RunBeyondAKill(rewrite)) {
    case WorkResult::Succeeded:
      return true;
    case WorkResult::Failed:
      return false;
    case WorkResult::Unknown:
      break;
  }
  return Holds(fd, new_text);
}

}  // namespace platform
