#include "platform/inifile/SafeFileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <random>

#include "platform/inifile/ExtendedAttributes.h"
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
// elsewhere it has a hidden name from the start. A file that is new gets the usual mode
// under umask; the copy of one that exists is the user's alone until it has the old one's
// permissions.
struct TempFile {
  std::string name;  // in the target's folder; empty while the file has no name
  FileDescriptor file;
};

std::optional<TempFile> CreateTempBeside(const WriteTarget& target, bool copy) {
  const mode_t mode = copy ? 0600 : 0666;
  FileDescriptor unnamed(::openat(target.folder.Get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
  if (unnamed.IsOpen()) {
    return TempFile{{}, std::move(unnamed)};
  }
  std::random_device entropy;
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    std::string name = TempNameFor(target.name, entropy());
    FileDescriptor file(::openat(target.folder.Get(), name.c_str(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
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

// The file the target names, opened for reading (O_RDONLY) or also writing (O_RDWR); which
// file that is, is for the caller to check (see IsFile).
FileDescriptor OpenTarget(const WriteTarget& target, int access) {
  return FileDescriptor(::openat(target.folder.Get(), target.name.c_str(),
                                 access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

bool IsFile(const FileDescriptor& file, const struct stat& old) {
  struct stat opened {};
  return file.IsOpen() && ::fstat(file.Get(), &opened) == 0 && opened.st_dev == old.st_dev &&
         opened.st_ino == old.st_ino;
}

enum class Permissions { Taken, Refused, FileMoved };

// Gives the new copy, which is ours as the old file is, everything of the old file's that
// says who may do what with it: its group (one we are not in is refused), its extended
// attributes with its ACL, and its mode, set last, so that the ACL's mask is the old mode's
// group bits. Refused when one of them cannot be given, for then the copy would grant more,
// or less, than the file; FileMoved when another file has taken the old one's name since
// it was checked (a save by rename), whose permissions are then the ones to keep.
Permissions TakeOverPermissions(int fd, const WriteTarget& target, const struct stat& old) {
  const FileDescriptor old_file = OpenTarget(target, O_RDONLY);
  if (!IsFile(old_file, old)) {
    return old_file.IsOpen() || errno == ENOENT ? Permissions::FileMoved : Permissions::Refused;
  }
  const auto attributes = ExtendedAttributesOf(old_file.Get());
  const bool taken = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0 && attributes &&
                     GiveExtendedAttributes(fd, *attributes) && ::fchmod(fd, old.st_mode & 07777) == 0;
  return taken ? Permissions::Taken : Permissions::Refused;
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
                         const StillExpected& unchanged) {
  const int fd = temp.file.Get();
  const bool ready =
      WriteAllAt(fd, contents, 0) && ::fsync(fd) == 0 && NameTemp(temp, target) && temp.file.Close();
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
  const FileDescriptor file = OpenTarget(target, O_RDWR);
  if (!IsFile(file, old)) {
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

// A file with more than one name keeps them all only when it is rewritten where it lies;
// another user's file keeps its owner and all that is tied to it, root writing or not.
bool MustStayInPlace(const struct stat& old) { return old.st_nlink > 1 || old.st_uid != ::geteuid(); }

// One try at the file the target names now; nothing when another file took its name while
// it was being checked, so that the next try checks that one.
std::optional<Outcome> ReplaceAt(const WriteTarget& target, std::string_view contents,
                                 const StillExpected& unchanged) {
  const auto old = StatusOf(target);
  if (old && !MayWrite(target, *old)) {
    return Outcome::Failed;
  }
  RemoveStaleTempFiles(target);
  if (old && MustStayInPlace(*old)) {
    return WriteInPlace(target, *old, contents, unchanged);
  }
  auto temp = CreateTempBeside(target, old.has_value());
  const Permissions permissions =
      temp && old ? TakeOverPermissions(temp->file.Get(), target, *old) : Permissions::Taken;
  if (temp && permissions == Permissions::Taken) {
    return WriteThroughTemp(*temp, target, contents, unchanged);
  }
  if (temp) {
    DiscardTemp(*temp, target);
  }
  if (permissions == Permissions::FileMoved) {
    return std::nullopt;
  }
  return old ? WriteInPlace(target, *old, contents, unchanged) : Outcome::Failed;  // the permissions stay
}

Outcome Replace(const std::string& path, std::string_view contents, const StillExpected& unchanged) {
  constexpr int kTries = 8;  // a file saved over and over meanwhile is given up on
  const auto target = ResolveForWriting(path);
  if (!target) {
    return Outcome::Failed;
  }
  for (int attempt = 0; attempt < kTries; ++attempt) {
    if (const auto outcome = ReplaceAt(*target, contents, unchanged)) {
      return *outcome;
    }
  }
  return Outcome::Failed;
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
