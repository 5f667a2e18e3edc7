#include "platform/inifile/SafeFileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <random>

#include "platform/inifile/FileDescriptor.h"
#include "platform/inifile/FileText.h"
#include "platform/inifile/InPlaceRewrite.h"
#include "platform/inifile/PosixIo.h"
#include "platform/inifile/TempFileNames.h"
#include "platform/inifile/WriteTarget.h"
#include "platform/runtime/Errors.h"

namespace platform {

namespace {

constexpr int kTempNameAttempts = 16;

// A new file beside the target. Where the file system allows, it has no name until its
// contents are complete and on disk, so a write cut short by a kill leaves nothing behind;
// elsewhere it has a hidden name from the start. New files get the usual mode under umask.
struct TempFile {
  std::string name;  // in the target's folder; empty while the file has no name
  FileDescriptor file;
};

std::optional<TempFile> CreateTempBeside(const WriteTarget& target) {
  FileDescriptor unnamed(::openat(target.folder.Get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  if (unnamed.IsOpen()) {
    return TempFile{{}, std::move(unnamed)};
  }
  std::random_device entropy;
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    std::string name = TempNameFor(target.name, entropy());
    FileDescriptor file(::openat(target.folder.Get(), name.c_str(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file.IsOpen()) {
      return TempFile{std::move(name), std::move(file)};
    }
    if (errno != EEXIST) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

void DiscardTemp(TempFile& temp, const WriteTarget& target) {
  temp.file.Close();
  if (!temp.name.empty()) {
    ::unlinkat(target.folder.Get(), temp.name.c_str(), 0);
  }
}

// Gives an unnamed temp file a hidden name beside the target, just before it is renamed.
bool NameTemp(TempFile& temp, const WriteTarget& target) {
  if (!temp.name.empty()) {
    return true;
  }
  const std::string self = "/proc/self/fd/" + std::to_string(temp.file.Get());
  std::random_device entropy;
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    std::string name = TempNameFor(target.name, entropy());
    if (::linkat(AT_FDCWD, self.c_str(), target.folder.Get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temp.name = std::move(name);
      return true;
    }
    if (errno != EEXIST) {
      return false;
    }
  }
  return false;
}

// Gives the new file the old one's owner; false when we may not, for then a replace would
// take the file from its owner.
bool TakeOverOwner(int fd, const struct stat& old) {
  return (old.st_uid == ::geteuid() && old.st_gid == ::getegid()) ||
         ::fchown(fd, old.st_uid, old.st_gid) == 0;
}

void SyncFolder(const WriteTarget& target) {
  const FileDescriptor folder(::openat(target.folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.IsOpen()) {
    ::fsync(folder.Get());  // makes the rename itself durable; not all file systems can
  }
}

FileVersion VersionFrom(const std::optional<struct stat>& status) {
  if (!status) {
    return {};
  }
  return {true, status->st_dev, status->st_ino, status->st_size, status->st_mtim};
}

// The check that no one saved the file since it was read, made as late as possible.
using StillExpected = std::function<bool(const WriteTarget&)>;

enum class Outcome { Written, Failed, Changed };

Outcome WriteThroughTemp(TempFile& temp, const WriteTarget& target, std::string_view contents,
                         const std::optional<struct stat>& old, const StillExpected& unchanged) {
  const int fd = temp.file.Get();
  const bool ready = WriteAllAt(fd, contents, 0) && (!old || ::fchmod(fd, old->st_mode & 07777) == 0) &&
                     ::fsync(fd) == 0 && NameTemp(temp, target) && temp.file.Close();
  const bool current = ready && unchanged(target);
  if (!current ||
      ::renameat(target.folder.Get(), temp.name.c_str(), target.folder.Get(), target.name.c_str()) != 0) {
    DiscardTemp(temp, target);
    return ready && !current ? Outcome::Changed : Outcome::Failed;
  }
  SyncFolder(target);
  return Outcome::Written;
}

// Rewrites the file where it lies (see InPlaceRewrite.h), the very file that was checked.
Outcome WriteInPlace(const WriteTarget& target, const struct stat& old, std::string_view contents,
                     const StillExpected& unchanged) {
  const FileDescriptor file(::openat(target.folder.Get(), target.name.c_str(),
                                     O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat opened {};
  if (!file.IsOpen() || ::fstat(file.Get(), &opened) != 0 || opened.st_dev != old.st_dev ||
      opened.st_ino != old.st_ino) {
    return Outcome::Failed;
  }
  if (!unchanged(target)) {
    return Outcome::Changed;
  }
  const auto old_text = ReadAll(file.Get(), kMaxTextFileSize);
  if (!old_text || !RewriteInPlace(file.Get(), *old_text, contents)) {
    return Outcome::Failed;
  }
  return Outcome::Written;
}

// A file that exists must be a regular file we may write: one made read-only stays as it
// is, even where its folder would let a new copy take its place, and even for root, who
// the permission bits do not stop.
bool MayWrite(const WriteTarget& target, const struct stat& old) {
  const bool read_only_to_root = ::geteuid() == 0 && (old.st_mode & 0222) == 0;
  return S_ISREG(old.st_mode) && !read_only_to_root &&
         ::faccessat(target.folder.Get(), target.name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0;
}

// A file with more than one name keeps them all only when it is rewritten where it lies.
bool MustStayInPlace(const struct stat& old) { return old.st_nlink > 1; }

Outcome Replace(const std::string& path, std::string_view contents, const StillExpected& unchanged) {
  const auto target = ResolveForWriting(path);
  if (!target) {
    return Outcome::Failed;
  }
  const auto old = StatusOf(*target);
  if (old && !MayWrite(*target, *old)) {
    return Outcome::Failed;
  }
  RemoveStaleTempFiles(*target);
  if (old && MustStayInPlace(*old)) {
    return WriteInPlace(*target, *old, contents, unchanged);
  }
  auto temp = CreateTempBeside(*target);
  if (temp && old && !TakeOverOwner(temp->file.Get(), *old)) {  // the file keeps its owner where it lies
    DiscardTemp(*temp, *target);
    temp.reset();
  }
  if (temp) {
    return WriteThroughTemp(*temp, *target, contents, old, unchanged);
  }
  return old ? WriteInPlace(*target, *old, contents, unchanged) : Outcome::Failed;
}

[[noreturn]] void RaiseUnableToWrite(const std::string& path) {
  throw EIniFileException("Unable to write to " + path);
}

}  // namespace

bool operator==(const FileVersion& a, const FileVersion& b) {
  return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size &&
         a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

FileVersion VersionOf(const std::string& path) {
  struct stat status {};
  return VersionFrom(::stat(path.c_str(), &status) == 0 ? std::optional(status) : std::nullopt);
}

void ReplaceFileContents(const std::string& path, std::string_view contents) {
  if (Replace(path, contents, [](const WriteTarget&) { return true; }) != Outcome::Written) {
    RaiseUnableToWrite(path);
  }
}

bool ReplaceFileContentsIfUnchanged(const std::string& path, std::string_view contents,
                                    const FileVersion& expected) {
  const auto unchanged = [&](const WriteTarget& target) { return VersionFrom(StatusOf(target)) == expected; };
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
