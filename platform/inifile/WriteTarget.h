#pragma once
// Where a write through a path lands: the folder, held open so that every later step acts
// on that same folder whatever happens to the path meanwhile, and the file's name in it.

#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/inifile/FileDescriptor.h"

namespace platform {

struct WriteTarget {
  FileDescriptor folder;  // opened with O_PATH: a base for the *at calls only
  std::string name;       // never a symbolic link when resolved, though one may take its place later
};

// Whether a write may follow this symbolic link: only one that belongs to the user running
// the program or to root, so that no one else can send our writes to a file of theirs
// choosing by planting a link in a folder we share with them.
[[nodiscard]] bool MayFollowForWriting(const struct stat& link);

// The file a path names for writing, following the symbolic links of its last part while
// MayFollowForWriting allows; nothing when a link may not be followed, a folder on the way
// cannot be opened or there are too many links. The file itself need not exist.
[[nodiscard]] std::optional<WriteTarget> ResolveForWriting(const std::string& path);

// The target's status without following a link; nothing when there is no such file.
[[nodiscard]] std::optional<struct stat> StatusOf(const WriteTarget& target);

}  // namespace platform
