#pragma once
// A small tmpfs mounted on a fresh temporary folder for one test, and unmounted after it.
// Mounting needs root (or the right to mount); Mounted() says whether it worked.

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace faults_tests {

class SmallFileSystem {
 public:
  static constexpr int MaxFiles = 100000;  // far more than the small file systems hold

  // options: tmpfs mount options, e.g. "size=4m,nr_inodes=64".
  explicit SmallFileSystem(const std::string& options) {
    std::string name = (std::filesystem::temp_directory_path() / "small-fs-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) {
      return;
    }
    path_ = name;
    mounted_ =
        ::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, (options + ",mode=0777").c_str()) == 0;
    if (!mounted_) {
      error_ = std::strerror(errno);
    }
  }
  ~SmallFileSystem() {
    if (mounted_) {
      ::umount2(path_.c_str(), MNT_DETACH);
    }
    if (!path_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(path_, ignored);
    }
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  SmallFileSystem(SmallFileSystem&&) = delete;
  SmallFileSystem& operator=(SmallFileSystem&&) = delete;

  [[nodiscard]] bool Mounted() const { return mounted_; }
  [[nodiscard]] const std::string& Error() const { return error_; }  // why it is not mounted
  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

  // Writes one file until the file system has no room left for a single byte more.
  void FillBlocks() const {
    if (!mounted_) {
      return;  // never fill the disk the folder lies on
    }
    const std::string name = (path_ / "filler").string();
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const std::string block(1 << 16, 'f');
    for (std::size_t size = block.size(); size > 0; size /= 2) {
      while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
      }
    }
    ::close(fd);
  }

  // Creates empty files until the file system takes no new file.
  void FillInodes() const {
    for (int i = 0; mounted_ && i < MaxFiles; ++i) {
      const std::string name = (path_ / ("inode-" + std::to_string(i))).string();
      const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd < 0) {
        return;
      }
      ::close(fd);
    }
  }

 private:
  std::filesystem::path path_;
  bool mounted_ = false;
  std::string error_ = "no folder to mount on";
};

}  // namespace faults_tests
