#include "platform/inifile/SafeFileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <random>

#include "platform/inifile/FileDescriptor.h"
#include "platform/inifile/FileText.h"
#include "platform/inifile/PosixIo.h"
#include "platform/runtime/Errors.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinkHops = 40;
constexpr int kTempNameAttempts = 16;

// The file a chain of symbolic links ends at; the path itself when it is no link.
fs::path FinalTarget(const fs::path& path) {
  fs::path current = path;
  std::error_code error;
  for (int hop = 0; hop < kMaxLinkHops && fs::is_symlink(fs::symlink_status(current, error)); ++hop) {
    const fs::path target = fs::read_symlink(current, error);
    if (error) {
      break;
    }
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return current;
}

std::optional<struct stat> StatusOf(const fs::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    return std::nullopt;
  }
  return status;
}

// A new file beside target. Where the file system allows, it has no name until its
// contents are complete and on disk, so a write cut short by a kill leaves nothing behind;
// elsewhere it has a hidden name from the start. New files get the usual mode under umask.
struct TempFile {
  fs::path path;  // empty while the file has no name
  FileDescriptor file;
};

fs::path TempNameBeside(const fs::path& target, std::random_device& entropy) {
  fs::path path = target;
  path.replace_filename("." + target.filename().string() + "." + std::to_string(entropy()) + ".tmp");
  return path;
}

std::optional<TempFile> CreateTempBeside(const fs::path& target) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  FileDescriptor unnamed(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  if (unnamed.IsOpen()) {
    return TempFile{{}, std::move(unnamed)};
  }
  std::random_device entropy;
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    fs::path path = TempNameBeside(target, entropy);
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file.IsOpen()) {
      return TempFile{std::move(path), std::move(file)};
    }
    if (errno != EEXIST) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// Gives an unnamed temp file a hidden name beside target, just before it is renamed.
bool NameTemp(TempFile& temp, const fs::path& target) {
  if (!temp.path.empty()) {
    return true;
  }
  const std::string self = "/proc/self/fd/" + std::to_string(temp.file.Get());
  std::random_device entropy;
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    fs::path path = TempNameBeside(target, entropy);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temp.path = std::move(path);
      return true;
    }
    if (errno != EEXIST) {
      return false;
    }
  }
  return false;
}

// Gives the new file the old one's owner (where we may) and permissions.
bool TakeOverAttributes(int fd, const std::optional<struct stat>& old) {
  if (!old) {
    return true;
  }
  if (old->st_uid != ::geteuid() || old->st_gid != ::getegid()) {
    [[maybe_unused]] const int ignored = ::fchown(fd, old->st_uid, old->st_gid);  // only root may
  }
  return ::fchmod(fd, old->st_mode & 07777) == 0;
}

void SyncFolder(const fs::path& folder) {
  const FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.IsOpen()) {
    ::fsync(directory.Get());  // makes the rename itself durable; not all file systems can
  }
}

FileVersion VersionFrom(const std::optional<struct stat>& status) {
  if (!status) {
    return {};
  }
  return {true, status->st_dev, status->st_ino, status->st_size, status->st_mtim};
}

// The check that no one saved the file since it was read, made as late as possible.
using StillExpected = std::function<bool(const fs::path&)>;

enum class Outcome { Written, Failed, Changed };

Outcome WriteThroughTemp(TempFile& temp, const fs::path& target, std::string_view contents,
                         const std::optional<struct stat>& old, const StillExpected& unchanged) {
  const bool ready = WriteAllAt(temp.file.Get(), contents, 0) && TakeOverAttributes(temp.file.Get(), old) &&
                     ::fsync(temp.file.Get()) == 0 && NameTemp(temp, target) && temp.file.Close();
  const bool current = ready && unchanged(target);
  if (!current || ::rename(temp.path.c_str(), target.c_str()) != 0) {
    if (!temp.path.empty()) {
      ::unlink(temp.path.c_str());
    }
    return ready && !current ? Outcome::Changed : Outcome::Failed;
  }
  SyncFolder(target.parent_path());
  return Outcome::Written;
}

// For a folder that takes no new file: the old bytes are read first so that a failed
// write can put them back, and the room for a longer text is claimed before any byte
// is overwritten.
Outcome RewriteInPlace(const fs::path& target, std::string_view contents, const StillExpected& unchanged) {
  const FileDescriptor file(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
  if (!file.IsOpen()) {
    return Outcome::Failed;
  }
  if (!unchanged(target)) {
    return Outcome::Changed;
  }
  const auto old = ReadAll(file.Get(), kMaxTextFileSize);
  if (!old) {
    return Outcome::Failed;
  }
  if (contents.size() > old->size() &&
      ::posix_fallocate(file.Get(), static_cast<off_t>(old->size()),
                        static_cast<off_t>(contents.size() - old->size())) != 0) {
    return Outcome::Failed;
  }
  const auto write = [&](std::string_view text) {
    return WriteAllAt(file.Get(), text, 0) && ::ftruncate(file.Get(), static_cast<off_t>(text.size())) == 0 &&
           ::fsync(file.Get()) == 0;
  };
  if (!write(contents)) {
    [[maybe_unused]] const bool restored = write(*old);
    return Outcome::Failed;
  }
  return Outcome::Written;
}

// A file that exists must be writable itself: a file made read-only stays as it is, even
// where its folder would let a new copy take its place.
bool MayWrite(const fs::path& target, const std::optional<struct stat>& old) {
  return !old || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

Outcome Replace(const std::string& path, std::string_view contents, const StillExpected& unchanged) {
  const fs::path target = FinalTarget(path);
  const auto old = StatusOf(target);
  if (!MayWrite(target, old)) {
    return Outcome::Failed;
  }
  if (auto temp = CreateTempBeside(target)) {
    return WriteThroughTemp(*temp, target, contents, old, unchanged);
  }
  return old ? RewriteInPlace(target, contents, unchanged) : Outcome::Failed;
}

[[noreturn]] void RaiseUnableToWrite(const std::string& path) {
  throw EIniFileException("Unable to write to " + path);
}

}  // namespace

bool operator==(const FileVersion& a, const FileVersion& b) {
  return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size &&
         a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

FileVersion VersionOf(const std::string& path) { return VersionFrom(StatusOf(path)); }

void ReplaceFileContents(const std::string& path, std::string_view contents) {
  if (Replace(path, contents, [](const fs::path&) { return true; }) != Outcome::Written) {
    RaiseUnableToWrite(path);
  }
}

bool ReplaceFileContentsIfUnchanged(const std::string& path, std::string_view contents,
                                    const FileVersion& expected) {
  const auto unchanged = [&](const fs::path& target) { return VersionFrom(StatusOf(target)) == expected; };
  switch (Replace(path, contents, unchanged)) {
    case Outcome::Written:
      return true;
    case Outcome::Changed:
      return false;
    case Outcome::Failed:
      break;
  }
  RaiseUnableToWrite(path);
}

}  // namespace platform
