#pragma once
// A watch on the memory of this program's page processes. WebKit checks a process's
// memory on that process's own main thread, which a page's endless script holds, so the
// program checks from outside as well, on a thread of its own so that nothing the window
// does can delay it. A check reads only the processes found the last time they were looked
// for, and comes the sooner the closer the largest is to the limit: seldom for ordinary
// pages, often for one that grows. A process over the limit is killed at once.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// The page processes under this process (WebKit starts them inside the sandbox's processes).
[[nodiscard]] std::vector<pid_t> OwnPageProcesses();

// How long until the next check when the largest page process holds `held` bytes and is
// stopped at `stop_at`: no page can grow from there to the limit in that time.
[[nodiscard]] std::chrono::milliseconds NextCheckIn(std::uint64_t held, std::uint64_t stop_at);

// The line for standard error when a page process is stopped for its memory; `held` is
// what it held, when known (0: not known).
[[nodiscard]] std::string StoppedForItsMemoryMessage(std::uint64_t held);

// One page process, held by a pidfd and its open memory figures: neither reaches another
// process that later takes its number.
class WatchedProcess {
 public:
  explicit WatchedProcess(pid_t pid);
  ~WatchedProcess();
  WatchedProcess(WatchedProcess&& other) noexcept;
  WatchedProcess& operator=(WatchedProcess&& other) noexcept;
  WatchedProcess(const WatchedProcess&) = delete;
  WatchedProcess& operator=(const WatchedProcess&) = delete;

  // Bytes it holds in RAM; 0 once it has ended.
  [[nodiscard]] std::uint64_t Resident() const;
  // Of those, the bytes of no file: its heaps; 0 once it has ended.
  [[nodiscard]] std::uint64_t Anonymous() const;
  // True when the process got the signal.
  [[nodiscard]] bool Kill() const;

 private:
  struct Pages {
    std::uint64_t resident = 0;
    std::uint64_t shared = 0;  // of files and shared memory
  };
  [[nodiscard]] Pages Read() const;
  void Close();

  int pidfd_;
  int statm_;
};

class PageMemoryWatch {
 public:
  // Kills a page process that holds more than `stop_at` bytes, and says so on standard error.
  explicit PageMemoryWatch(std::uint64_t stop_at);
  ~PageMemoryWatch() = default;
  PageMemoryWatch(const PageMemoryWatch&) = delete;
  PageMemoryWatch& operator=(const PageMemoryWatch&) = delete;
  PageMemoryWatch(PageMemoryWatch&&) = delete;
  PageMemoryWatch& operator=(PageMemoryWatch&&) = delete;

  // Looks again for the page processes; call it when one may have started. Returns them.
  std::vector<pid_t> FindProcesses();
  // Whether a process was killed since the last call: WebKit then tells of a crashed one.
  [[nodiscard]] bool TakeKilled();
  // How many processes it has killed so far.
  [[nodiscard]] std::uint64_t Kills() const { return kills_; }

 private:
  void Watch(const std::stop_token& stop);
  // Checks every process; how long until the next check.
  std::chrono::milliseconds Check();

  const std::uint64_t stop_at_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::vector<WatchedProcess> processes_;
  std::atomic<bool> killed_{false};
  std::atomic<std::uint64_t> kills_{0};
  std::jthread thread_;  // last: it starts when all the above is ready and stops first
};

}  // namespace platform
