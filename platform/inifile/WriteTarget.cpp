#include "platform/inifile/WriteTarget.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <filesystem>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinkHops = 40;

FileDescriptor OpenFolder(int base, const fs::path& folder) {
  const fs::path name = folder.empty() ? fs::path(".") : folder;
  return FileDescriptor(::openat(base, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// Splits a path into its folder, opened relative to base, and its last part.
std::optional<WriteTarget> Place(int base, const fs::path& path) {
  const std::string name = path.filename().string();
  if (name.empty() || name == "." || name == "..") {
    return std::nullopt;
  }
  FileDescriptor folder = OpenFolder(base, path.parent_path());
  if (!folder.IsOpen()) {
    return std::nullopt;
  }
  return WriteTarget{std::move(folder), name};
}

// The text of the link the descriptor holds open, so that what is read is the link checked.
std::optional<fs::path> LinkText(const FileDescriptor& link) {
  std::array<char, PATH_MAX> text{};
  const ssize_t size = ::readlinkat(link.Get(), "", text.data(), text.size());
  if (size <= 0 || static_cast<std::size_t>(size) >= text.size()) {
    return std::nullopt;
  }
  return fs::path(std::string(text.data(), static_cast<std::size_t>(size)));
}

}  // namespace

bool MayFollowForWriting(const struct stat& link) { return link.st_uid == ::geteuid() || link.st_uid == 0; }

std::optional<WriteTarget> ResolveForWriting(const std::string& path) {
  auto target = Place(AT_FDCWD, path);
  for (int hop = 0; target && hop < kMaxLinkHops; ++hop) {
    const FileDescriptor entry(
        ::openat(target->folder.Get(), target->name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (!entry.IsOpen()) {
      return errno == ENOENT ? std::move(target) : std::nullopt;
    }
    if (::fstat(entry.Get(), &status) != 0) {
      return std::nullopt;
    }
    if (!S_ISLNK(status.st_mode)) {
      return target;
    }
    const auto text = LinkText(entry);
    if (!MayFollowForWriting(status) || !text) {
      return std::nullopt;
    }
    target = Place(text->is_absolute() ? AT_FDCWD : target->folder.Get(), *text);
  }
  return std::nullopt;
}

std::optional<struct stat> StatusOf(const WriteTarget& target) {
  struct stat status {};
  if (::fstatat(target.folder.Get(), target.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    return std::nullopt;
  }
  return status;
}

}  // namespace platform
