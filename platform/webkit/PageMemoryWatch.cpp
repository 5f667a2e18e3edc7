#include "platform/webkit/PageMemoryWatch.h"

#include <glibmm/main.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace platform {

namespace {

// A page allocating as fast as it can takes about 150 MiB in this time.
constexpr std::chrono::milliseconds kCheckEvery{100};
// The kernel cuts command names to 15 characters.
constexpr const char* kPageProcessName = "WebKitWebProces";

std::vector<pid_t> ChildrenOf(pid_t pid) {
  std::vector<pid_t> children;
  std::error_code error;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream file(task.path() / "children");
    for (pid_t child = 0; file >> child;) {
      children.push_back(child);
    }
  }
  return children;
}

std::string CommandName(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(file, name);
  return name;
}

}  // namespace

std::vector<pid_t> OwnPageProcesses() {
  std::vector<pid_t> found;
  std::vector<pid_t> pending = ChildrenOf(getpid());
  while (!pending.empty()) {
    const pid_t pid = pending.back();
    pending.pop_back();
    if (CommandName(pid) == kPageProcessName) {
      found.push_back(pid);
    } else {
      const auto children = ChildrenOf(pid);
      pending.insert(pending.end(), children.begin(), children.end());
    }
  }
  return found;
}

std::uint64_t ResidentMemory(pid_t pid) {
  // statm: total size, then resident size, in pages.
  std::ifstream file("/proc/" + std::to_string(pid) + "/statm");
  std::uint64_t size = 0;
  std::uint64_t resident = 0;
  if (!(file >> size >> resident)) {
    return 0;
  }
  return resident * static_cast<std::uint64_t>(sysconf(_SC_PAGE_SIZE));
}

PageMemoryWatch::PageMemoryWatch(std::uint64_t stop_at, std::function<void(std::uint64_t held)> too_much)
    : stop_at_(stop_at), too_much_(std::move(too_much)) {
  timer_ = Glib::signal_timeout().connect(
      [this] {
        Check();
        return true;
      },
      kCheckEvery.count());
}

PageMemoryWatch::~PageMemoryWatch() { timer_.disconnect(); }

void PageMemoryWatch::FindProcesses() { processes_ = OwnPageProcesses(); }

void PageMemoryWatch::Check() {
  for (const auto pid : processes_) {
    if (const auto held = ResidentMemory(pid); held > stop_at_) {
      processes_.clear();  // told once; the processes are looked for again later
      too_much_(held);
      return;
    }
  }
}

}  // namespace platform
