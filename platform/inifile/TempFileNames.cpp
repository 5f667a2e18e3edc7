/*
 * Builds and recognises the hidden names of temporary copies, and sweeps a target's folder for
 * abandoned ones. The sweep deletes an entry only when its name fits the target and its status
 * shows an old regular file of the effective user; failures are passed over silently, so a caller
 * can't tell what was removed.
 */
#include "platform/inifile/TempFileNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace platform {

namespace {

constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kMaxNumberDigits = 10;  // a 32-bit number

struct FolderListingCloser {
  void operator()(DIR* listing) const { ::closedir(listing); }
};
using FolderListing = std::unique_ptr<DIR, FolderListingCloser>;

FolderListing ListFolder(const WriteTarget& target) {
  // A descriptor of its own, because fdopendir takes it over and closedir closes it; target.folder
  // stays open.
  const int folder = ::openat(target.folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) {
    return nullptr;
  }
  FolderListing listing(::fdopendir(folder));
  // When fdopendir fails, the descriptor is still ours to close.
  if (!listing) {
    ::close(folder);
  }
  return listing;
}

bool IsStale(const struct stat& status) {
  const auto modified =
      std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::seconds(status.st_mtim.tv_sec) + std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
  // A modification time in the future gives a negative age, so such a file is kept.
  return std::chrono::system_clock::now() - modified >= kStaleTempAge;
}

bool IsOurStaleCopy(int folder, const char* name) {
  struct stat status {};
  // The link itself is examined, not what it points to, so a symbolic link is never a regular file
  // here.
  return ::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
         status.st_uid == ::geteuid() && IsStale(status);
}

}  // namespace

std::string TempNameFor(std::string_view file_name, std::uint32_t number) {
  return "." + std::string(file_name) + "." + std::to_string(number) + std::string(kSuffix);
}

bool IsTempNameFor(std::string_view name, std::string_view file_name) {
  const std::string prefix = "." + std::string(file_name) + ".";
  // The length test keeps prefix and suffix from sharing a dot, which would make the length below
  // wrap around: for "a.ini", ".a.ini.tmp" has 10 characters against 7 + 4 and is refused, while
  // ".a.ini.42.tmp" has 13 and leaves "42".
  if (name.size() <= prefix.size() + kSuffix.size() || !name.starts_with(prefix) ||
      !name.ends_with(kSuffix)) {
    return false;
  }
  const std::string_view number = name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
  return !number.empty() && number.size() <= kMaxNumberDigits &&
         std::ranges::all_of(number, [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

void RemoveStaleTempFiles(const WriteTarget& target) {
  const FolderListing listing = ListFolder(target);
  if (!listing) {
    return;
  }
  const int folder = ::dirfd(listing.get());
  while (const dirent* entry = ::readdir(listing.get())) {
    if (IsTempNameFor(entry->d_name, target.name) && IsOurStaleCopy(folder, entry->d_name)) {
      ::unlinkat(folder, entry->d_name, 0);
    }
  }
}

}  // namespace platform
