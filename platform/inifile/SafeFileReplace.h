#pragma once
// Replacing a file's contents so that a crash or a full disk never leaves it half written.

#include <sys/types.h>

#include <ctime>
#include <string>
#include <string_view>

namespace platform {

// What tells one saved version of a file from the next: an editor's save, by rename or by
// rewrite, changes it. A missing file is a version too.
struct FileVersion {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::timespec modified{};
  friend bool operator==(const FileVersion& a, const FileVersion& b);
};

// The version of the file a path names, following symbolic links.
[[nodiscard]] FileVersion VersionOf(const std::string& path);

// Writes contents to a new file in the same folder, flushes it to disk and renames it over
// the file, keeping the file's permissions (and, where allowed, its owner). A symbolic link
// is followed, so its target is replaced and the link stays. A missing file is created.
// Where the folder takes no new file but the file itself is writable, the file is
// rewritten in place instead; a file that is itself read-only is not replaced at all.
// Raises EIniFileException "Unable to write to <path>" on failure, with the file as it was.
void ReplaceFileContents(const std::string& path, std::string_view contents);

// As ReplaceFileContents, but only while the file is still at `expected` right before it
// is replaced; returns false, with nothing written, when someone saved it in between.
[[nodiscard]] bool ReplaceFileContentsIfUnchanged(const std::string& path, std::string_view contents,
                                                  const FileVersion& expected);

}  // namespace platform
