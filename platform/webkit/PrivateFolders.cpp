/*
 * Closes the program's folders to other users, both those left open earlier and, through the
 * umask, files still to be created.
 */
#include "platform/webkit/PrivateFolders.h"

#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace platform {

namespace {

constexpr mode_t kOthersBits = S_IRWXG | S_IRWXO;

// Takes group's and others' rights off `path` when it is the user's own; links are left
// as they are.
void CloseToOthers(const std::filesystem::path& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0 || S_ISLNK(status.st_mode) || status.st_uid != geteuid()) {
    return;
  }
  if ((status.st_mode & kOthersBits) != 0) {
    // The mode also holds the file type, which 07777 cuts off: 0100644 becomes 0600.
    chmod(path.c_str(), status.st_mode & ~kOthersBits & 07777);
  }
}

bool OpenToOthers(const std::string& folder) {
  struct stat status {};
  return lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
         (status.st_mode & kOthersBits) != 0;
}

}  // namespace

void MakePrivateFolder(const std::string& folder) {
  g_mkdir_with_parents(folder.c_str(), 0700);
  // A folder already closed, or owned by another user, is not walked, so usual starts skip the
  // cost.
  if (!OpenToOthers(folder)) {
    return;
  }
  CloseToOthers(folder);
  std::error_code error;
  const auto options = std::filesystem::directory_options::skip_permission_denied;
  // The iterator does not follow links to folders, so the walk stays inside `folder`.
  for (auto entry = std::filesystem::recursive_directory_iterator(folder, options, error);
       !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
    CloseToOthers(entry->path());
  }
}

// The mask belongs to the whole process, so it affects files made by other threads too.
PrivateFilesScope::PrivateFilesScope() : earlier_mask_(umask(S_IRWXG | S_IRWXO)) {}

PrivateFilesScope::~PrivateFilesScope() { umask(earlier_mask_); }

}  // namespace platform
