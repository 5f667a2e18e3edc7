#pragma once
// A watch on the memory of this program's page processes. WebKit checks a process's
// memory on that process's own main thread, which a page's endless script holds, so the
// program checks from outside as well: often, and cheaply, reading only the processes it
// found the last time it looked for them.

#include <sigc++/connection.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// The page processes under this process (WebKit starts them inside the sandbox's processes).
[[nodiscard]] std::vector<pid_t> OwnPageProcesses();

// Bytes of memory `pid` holds in RAM; 0 once it has ended.
[[nodiscard]] std::uint64_t ResidentMemory(pid_t pid);

class PageMemoryWatch {
 public:
  // Calls `too_much` with what a page process holds when that is more than `stop_at` bytes.
  PageMemoryWatch(std::uint64_t stop_at, std::function<void(std::uint64_t held)> too_much);
  ~PageMemoryWatch();
  PageMemoryWatch(const PageMemoryWatch&) = delete;
  PageMemoryWatch& operator=(const PageMemoryWatch&) = delete;
  PageMemoryWatch(PageMemoryWatch&&) = delete;
  PageMemoryWatch& operator=(PageMemoryWatch&&) = delete;

  // Looks again for the page processes; call it when one may have started.
  void FindProcesses();

 private:
  void Check();

  std::uint64_t stop_at_;
  std::function<void(std::uint64_t)> too_much_;
  std::vector<pid_t> processes_;
  sigc::connection timer_;
};

}  // namespace platform
