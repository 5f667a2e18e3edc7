#pragma once
// This test process's descendants, read from /proc: the page processes WebKit starts,
// and what they were started under.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace webkit_tests {

// Processes stopped (SIGSTOP) for a test, as a busy machine or a page may hold them; they are
// killed when it ends.
class HeldProcesses {
 public:
  explicit HeldProcesses(std::vector<pid_t> pids);
  ~HeldProcesses();
  HeldProcesses(const HeldProcesses&) = delete;
  HeldProcesses& operator=(const HeldProcesses&) = delete;
  HeldProcesses(HeldProcesses&&) = delete;
  HeldProcesses& operator=(HeldProcesses&&) = delete;

  [[nodiscard]] const std::vector<pid_t>& Pids() const { return pids_; }

 private:
  std::vector<pid_t> pids_;
};

// Descendants of this process whose command name starts with `name`.
[[nodiscard]] std::vector<pid_t> DescendantsNamed(const std::string& name);

// Bytes of memory `pid` holds (VmRSS); 0 once it has ended.
[[nodiscard]] std::uint64_t ResidentBytes(pid_t pid);
// The threads `pid` runs; 0 once it has ended.
[[nodiscard]] std::uint64_t ThreadsOf(pid_t pid);

// The processor time `pid` has used, in clock ticks; 0 once it has ended.
[[nodiscard]] std::uint64_t ProcessorTicks(pid_t pid);

// The command names from `pid`'s parent up to, not including, this process.
[[nodiscard]] std::vector<std::string> AncestorNames(pid_t pid);

}  // namespace webkit_tests
