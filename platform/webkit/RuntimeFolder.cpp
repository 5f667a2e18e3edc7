/*
 * Makes and removes the program's own runtime folder, and judges the folder and Wayland socket
 * name the environment gives. A file lock is what separates a folder in use from a leftover: the
 * constructor first sweeps leftovers, then makes its folder and holds the lock until the
 * destructor has removed it. The sweep deletes a folder only after its name and owner fit and its
 * lock could be taken.
 */
#include "platform/webkit/RuntimeFolder.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>

#include "platform/webkit/LaunchChecks.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "Project1-runtime-";
constexpr std::string_view kTemplate = "XXXXXX";
constexpr const char* kLock = "lock";
constexpr const char* kNewLock = ".lock-new";

// The last six characters may be anything, as mkdtemp picks them: 17 of prefix and 6 of template
// make 23.
bool NamedAsOurs(const std::string& name) {
  return name.size() == kPrefix.size() + kTemplate.size() && name.starts_with(kPrefix);
}

// lstat does not follow links, so a symbolic link with a fitting name is not taken for a folder
// and the sweep passes it over.
bool FolderOfTheUsers(const fs::path& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid();
}

// The folder's lock, taken when no run holds it; -1 when a run does, or there is none (a
// run may be making the folder: its lock appears already held).
int TakeLeftLock(const fs::path& folder) {
  const int lock = open((folder / kLock).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (lock < 0) {
    return -1;
  }
  // LOCK_NB makes a lock held elsewhere fail at once instead of blocking the start of this run
  // until the other ends.
  if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
    close(lock);
    return -1;
  }
  return lock;
}

// A lock file held from the moment it has its name, so that no other run takes the folder
// for a leftover.
int HoldLock(const fs::path& folder) {
  const auto new_lock = folder / kNewLock;
  const int lock = open(new_lock.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock < 0) {
    return -1;
  }
  // The lock is taken under the temporary name and stays with the open file through the rename.
  // Were the file created as "lock" directly, another run could lock it in the moment before flock
  // and delete the folder.
  if (flock(lock, LOCK_EX | LOCK_NB) != 0 || rename(new_lock.c_str(), (folder / kLock).c_str()) != 0) {
    close(lock);
    return -1;
  }
  return lock;
}

}  // namespace

OwnRuntimeFolder::OwnRuntimeFolder(const std::string& parent) : maker_(static_cast<int>(getpid())) {
  const std::string base = parent.empty() ? g_get_tmp_dir() : parent;
  RemoveLeftRuntimeFolders(base);
  std::string path = (fs::path(base) / (std::string(kPrefix) + std::string(kTemplate))).string();
  // Replaces the X's in `path` itself, so from here on it names the real folder; on failure Path()
  // stays empty.
  if (g_mkdtemp_full(path.data(), 0700) == nullptr) {
    return;
  }
  lock_ = HoldLock(path);
  if (lock_ < 0) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
    return;
  }
  path_ = path;
}

OwnRuntimeFolder::~OwnRuntimeFolder() {
  // A forked child that runs this destructor has another pid and must leave the folder to its
  // maker. Closing its copy of the descriptor does not release the lock, which the maker's copy
  // still holds.
  if (!path_.empty() && getpid() == maker_) {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  if (lock_ >= 0) {
    close(lock_);
  }
}

void RemoveLeftRuntimeFolders(const std::string& parent) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(parent, error)) {
    const auto& folder = entry.path();
    if (!NamedAsOurs(folder.filename().string()) || !FolderOfTheUsers(folder)) {
      continue;
    }
    const int lock = TakeLeftLock(folder);
    if (lock >= 0) {
      std::error_code ignored;
      fs::remove_all(folder, ignored);
      // Closed only after the removal, so that no other run can lock the same leftover while it is
      // being deleted.
      close(lock);
    }
  }
}

std::optional<std::string> RuntimeFolderToReplace(const char* given) {
  if (given == nullptr || *given == '\0') {  // as GLib, and so WebKit, take it
    return "";
  }
  const int error = LookUpFolder(given);
  if (error == 0 || error == ENOENT) {
    return std::nullopt;
  }
  return "XDG_RUNTIME_DIR=" + std::string(given) +
         (error == ENOTDIR ? " is not a folder" : " is a folder this user may not enter");
}

std::optional<std::string> WaylandDisplayByName(const std::string& wayland_display,
                                                const std::string& runtime_folder) {
  if (!wayland_display.starts_with('/') || runtime_folder.empty()) {
    return std::nullopt;
  }
  const fs::path socket(wayland_display);
  auto folder = fs::path(runtime_folder).lexically_normal();
  if (!folder.has_filename()) {
    folder = folder.parent_path();  // "/run/user/1000/"
  }
  std::error_code error;
  // Compared as text first, then as files on disk, so a folder reached through a symbolic link
  // matches too; a failed comparison counts as not inside. "/run/user/1000/wayland-0" in
  // "/run/user/1000/" gives "wayland-0".
  const bool inside = socket.parent_path().lexically_normal() == folder ||
                      fs::equivalent(socket.parent_path(), folder, error);
  if (!inside || socket.filename().empty()) {
    return std::nullopt;
  }
  return socket.filename().string();
}

}  // namespace platform
