// One LoadLinkList of the linki.ini beside this program, in a process of its own: prints
// the time it took, the links it read and how far it raised the peak resident memory.
// The peak is the address space's high-water mark (VmHWM): getrusage's maxrss would carry
// the peak of the process that started this one across exec.
//
//   LoadLinkListPeak     (the list is written beside the executable by bench/linklist.py)
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "linkstore/LinkStore.h"

namespace {

long PeakResidentKib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) {
      return std::stol(line.substr(6));
    }
  }
  return -1;
}

std::size_t LinksRead() {
  std::size_t count = 0;
  for (const auto& link : linkstore::LinkTable) {
    count += link.empty() ? 0 : 1;
  }
  return count;
}

std::size_t LinkBytes() {
  std::size_t bytes = 0;
  for (const auto& link : linkstore::LinkTable) {
    bytes += link.size();
  }
  return bytes;
}

}  // namespace

int main() {
  const long peak_before = PeakResidentKib();
  const auto started = std::chrono::steady_clock::now();
  linkstore::LoadLinkList();
  const auto took = std::chrono::steady_clock::now() - started;
  const long peak_after = PeakResidentKib();
  std::printf(
      "{\"microseconds\": %.1f, \"links\": %zu, \"link_bytes\": %zu, \"peak_before_kib\": %ld, "
      "\"peak_after_kib\": %ld}\n",
      std::chrono::duration<double, std::micro>(took).count(), LinksRead(), LinkBytes(), peak_before,
      peak_after);
  return 0;
}
