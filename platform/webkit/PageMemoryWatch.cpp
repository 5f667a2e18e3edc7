#include "platform/webkit/PageMemoryWatch.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>

namespace platform {

namespace {

// A page allocating as fast as it can takes about 75 MiB in this time.
constexpr std::chrono::milliseconds kCheckEvery{25};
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

// Called through syscall(): this C library declares the wrappers without C linkage.
WatchedProcess::WatchedProcess(pid_t pid)
    : pid_(pid), pidfd_(static_cast<int>(syscall(SYS_pidfd_open, pid, 0))) {}

WatchedProcess::~WatchedProcess() {
  if (pidfd_ >= 0) {
    close(pidfd_);
  }
}

WatchedProcess::WatchedProcess(WatchedProcess&& other) noexcept
    : pid_(other.pid_), pidfd_(std::exchange(other.pidfd_, -1)) {}

WatchedProcess& WatchedProcess::operator=(WatchedProcess&& other) noexcept {
  if (this != &other) {
    if (pidfd_ >= 0) {
      close(pidfd_);
    }
    pid_ = other.pid_;
    pidfd_ = std::exchange(other.pidfd_, -1);
  }
  return *this;
}

bool WatchedProcess::Kill() const {
  return pidfd_ >= 0 && syscall(SYS_pidfd_send_signal, pidfd_, SIGKILL, nullptr, 0) == 0;
}

std::string StoppedForItsMemoryMessage(std::uint64_t held) {
  std::string message = "Project1: the web page's process used too much memory";
  if (held > 0) {
    message += " (" + std::to_string(held >> 20) + " MiB)";
  }
  return message + " and was stopped; the next address goes to a new one.\n";
}

PageMemoryWatch::PageMemoryWatch(std::uint64_t stop_at)
    : stop_at_(stop_at), thread_([this](const std::stop_token& stop) { Watch(stop); }) {}

void PageMemoryWatch::FindProcesses() {
  std::vector<WatchedProcess> found;
  for (const auto pid : OwnPageProcesses()) {
    found.emplace_back(pid);
  }
  const std::scoped_lock lock(mutex_);
  processes_ = std::move(found);
}

bool PageMemoryWatch::TakeKilled() { return killed_.exchange(false); }

void PageMemoryWatch::Watch(const std::stop_token& stop) {
  std::unique_lock lock(mutex_);
  // Nothing wakes it but the end: each wait lasts its full time, or until stop.
  while (!wake_.wait_for(lock, stop, kCheckEvery, [&stop] { return stop.stop_requested(); })) {
    Check();
  }
}

void PageMemoryWatch::Check() {
  for (auto process = processes_.begin(); process != processes_.end(); ++process) {
    // The number read may be another process's once the page process has ended; the
    // signal then reaches nobody, and nothing is said.
    if (const auto held = ResidentMemory(process->Pid()); held > stop_at_) {
      killed_ = true;  // before WebKit can tell of the ended process
      if (process->Kill()) {
        std::cerr << StoppedForItsMemoryMessage(held) << std::flush;
      } else {
        killed_ = false;
      }
      processes_.erase(process);
      return;
    }
  }
}

}  // namespace platform
