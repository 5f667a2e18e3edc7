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
// the file, keeping the file's group, mode, ACL and other extended attributes (see
// ExtendedAttributes.h). A symbolic link is followed, so its target is replaced and the
// link stays, but only a link of the user's own or root's (see WriteTarget.h). The file is
// rewritten in place instead (see InPlaceRewrite.h) where the folder takes no new file,
// where the file has more than one name, where it belongs to another user (root writing
// or not, so it keeps its owner), and where the new copy could not be given all of the
// above. A file that is itself read-only, or is no regular file, is not written at all. A missing file is
// created. Copies that earlier stores were killed before renaming are removed (see TempFileNames.h). Raises
// EIniFileException "Unable to write to <path>" on failure, with the file as it was.
void ReplaceFileContents(const std::string& path, std::string_view contents);

// As ReplaceFileContents, but only while the file is still at `expected` right before it
// is replaced; returns false, with nothing written, when someone saved it in between.
[[nodiscard]] bool ReplaceFileContentsIfUnchanged(const std::string& path, std::string_view contents,
                                                  const FileVersion& expected);

}  // namespace platform
