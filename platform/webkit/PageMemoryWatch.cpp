/*
 * Kills page processes that hold more resident memory than a limit, from a thread that sleeps
 * between checks. FindProcesses(), called from outside, opens descriptors for the current
 * processes and swaps them in; the watch thread reads and signals through these and does no
 * searching itself. The mutex guards that list, while the atomics carry the news of a kill to
 * callers without it.
 */
#include "platform/webkit/PageMemoryWatch.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>

#include "platform/webkit/OwnProcesses.h"

namespace platform {

namespace {

// Faster than any page was seen to take memory (about 3 GiB/s, filling new arrays in a loop).
constexpr std::uint64_t kFastestGrowthPerSecond = std::uint64_t{4} << 30;
constexpr std::chrono::milliseconds kSoonestCheck{10};
constexpr std::chrono::milliseconds kLatestCheck{250};
// The kernel cuts command names to 15 characters.
constexpr const char* kPageProcessName = "WebKitWebProces";

}  // namespace

std::vector<pid_t> OwnPageProcesses() { return OwnProcessesNamed(kPageProcessName); }

// Time to fill the room left at the fastest growth, kept within 10 and 250 ms. With 768 MiB held
// and a stop at 1280 MiB, 512 MiB are left, which at 4 GiB a second gives 125 ms; at or over the
// stop it is 10 ms.
std::chrono::milliseconds NextCheckIn(std::uint64_t held, std::uint64_t stop_at) {
  const auto room = held < stop_at ? stop_at - held : 0;
  const std::chrono::milliseconds time_to_fill{room * 1000 / kFastestGrowthPerSecond};
  return std::clamp(time_to_fill, kSoonestCheck, kLatestCheck);
}

// Called through syscall(): this C library declares the pidfd wrappers without C linkage.
WatchedProcess::WatchedProcess(pid_t pid)
    : pidfd_(static_cast<int>(syscall(SYS_pidfd_open, pid, 0))),
      statm_(open(("/proc/" + std::to_string(pid) + "/statm").c_str(), O_RDONLY | O_CLOEXEC)) {}

WatchedProcess::~WatchedProcess() { Close(); }

WatchedProcess::WatchedProcess(WatchedProcess&& other) noexcept
    : pidfd_(std::exchange(other.pidfd_, -1)), statm_(std::exchange(other.statm_, -1)) {}

WatchedProcess& WatchedProcess::operator=(WatchedProcess&& other) noexcept {
  // Without this check, self-assignment would close both descriptors and then keep their numbers.
  // Erasing from the vector moves later entries down through here, so Close() must release the old
  // pair first.
  if (this != &other) {
    Close();
    pidfd_ = std::exchange(other.pidfd_, -1);
    statm_ = std::exchange(other.statm_, -1);
  }
  return *this;
}

void WatchedProcess::Close() {
  for (const int descriptor : {pidfd_, statm_}) {
    if (descriptor >= 0) {
      close(descriptor);
    }
  }
}

WatchedProcess::Pages WatchedProcess::Read() const {
  // statm: total size, resident, shared, in pages; read afresh from the start each time.
  if (statm_ < 0) {
    return {};
  }
  std::array<char, 128> text{};
  const auto length = pread(statm_, text.data(), text.size() - 1, 0);
  if (length <= 0) {
    return {};  // the process has ended
  }
  std::uint64_t size = 0;
  Pages pages;
  std::istringstream(std::string(text.data(), static_cast<std::size_t>(length))) >> size >> pages.resident >>
      pages.shared;
  const auto page_size = static_cast<std::uint64_t>(sysconf(_SC_PAGE_SIZE));
  return {pages.resident * page_size, pages.shared * page_size};
}

std::uint64_t WatchedProcess::Resident() const { return Read().resident; }

std::uint64_t WatchedProcess::Anonymous() const {
  const auto pages = Read();
  // The comparison keeps the unsigned subtraction from wrapping to a huge number.
  return pages.resident > pages.shared ? pages.resident - pages.shared : 0;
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

std::vector<pid_t> PageMemoryWatch::FindProcesses() {
  auto pids = OwnPageProcesses();
  std::vector<WatchedProcess> found;
  found.reserve(pids.size());
  for (const auto pid : pids) {
    found.emplace_back(pid);
  }
  // Locked only once the descriptors are open, so that opening them does not hold up a check.
  const std::scoped_lock lock(mutex_);
  processes_ = std::move(found);
  return pids;
}

// Reads and clears in one step, so a kill noted by the watch thread in between is not lost.
bool PageMemoryWatch::TakeKilled() { return killed_.exchange(false); }

void PageMemoryWatch::Watch(const std::stop_token& stop) {
  std::unique_lock lock(mutex_);
  auto next_check = kLatestCheck;
  // Nothing wakes it but the end: each wait lasts its full time, or until stop.
  while (!wake_.wait_for(lock, stop, next_check, [&stop] { return stop.stop_requested(); })) {
    next_check = Check();
  }
}

// Runs with mutex_ held by Watch(), whose wait releases it; that is when FindProcesses() can swap
// the list.
std::chrono::milliseconds PageMemoryWatch::Check() {
  std::uint64_t largest = 0;
  for (auto process = processes_.begin(); process != processes_.end(); ++process) {
    const auto held = process->Resident();
    if (held > stop_at_) {
      killed_ = true;  // before WebKit can tell of the ended process
      ++kills_;
      if (process->Kill()) {
        std::cerr << StoppedForItsMemoryMessage(held) << std::flush;
      } else {
        killed_ = false;
        --kills_;
      }
      // Dropped even when the signal failed, and not looked at again until FindProcesses() lists
      // it. Erasing invalidates the iterator, so the rest wait for the next check, 10 ms on.
      processes_.erase(process);
      return kSoonestCheck;
    }
    largest = std::max(largest, held);
  }
  return NextCheckIn(largest, stop_at_);
}

}  // namespace platform
