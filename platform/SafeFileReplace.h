#pragma once
// Replacing a file's contents so that a crash or a full disk never leaves it half written.

#include <string>
#include <string_view>

namespace platform {

// Writes contents to a new file in the same folder, flushes it to disk and renames it over
// the file, keeping the file's permissions (and, where allowed, its owner). A symbolic link
// is followed, so its target is replaced and the link stays. A missing file is created.
// Where the folder takes no new file but the file itself is writable, the file is
// rewritten in place instead; a file that is itself read-only is not replaced at all.
// Raises EIniFileException "Unable to write to <path>" on failure, with the file as it was.
void ReplaceFileContents(const std::string& path, std::string_view contents);

}  // namespace platform
