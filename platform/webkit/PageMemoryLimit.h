#pragma once
// How much memory one page's process may take before it is stopped: the smaller of
// 1.5 GiB and a quarter of the machine's memory, so that a page allocating without end
// cannot take the machine.

#include <webkit2/webkit2.h>

#include <cstdint>
#include <memory>

#include "platform/gtk/GObjectPtr.h"

namespace platform {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
constexpr std::uint64_t kPageMemoryCeilingMax = 1536 * kMiB;

// The ceiling for a machine with `machine_memory` bytes (0: not known).
[[nodiscard]] constexpr std::uint64_t PageMemoryCeiling(std::uint64_t machine_memory) {
  const auto quarter = machine_memory / 4;
  return quarter > 0 && quarter < kPageMemoryCeilingMax ? quarter : kPageMemoryCeilingMax;
}

// Bytes of memory this machine has, or 0 when it cannot be told.
[[nodiscard]] std::uint64_t MachineMemory();

// The threshold, in bytes of a process's memory, at which a page process is stopped: below
// the ceiling by what a fast allocating page takes between two checks.
[[nodiscard]] std::uint64_t PageMemoryStopAt(std::uint64_t ceiling);

struct MemoryPressureSettingsFree {
  void operator()(WebKitMemoryPressureSettings* settings) const {
    webkit_memory_pressure_settings_free(settings);
  }
};
using MemoryPressureSettingsPtr = std::unique_ptr<WebKitMemoryPressureSettings, MemoryPressureSettingsFree>;

// WebKit's memory-pressure settings for the page processes: free memory as the ceiling
// nears, and stop a process at the threshold. WebKit checks at its own pace (its default,
// seldom: each check reads the process's whole memory map) and on the page's main thread,
// which an endless script holds; the program's own watch checks often, from outside.
[[nodiscard]] MemoryPressureSettingsPtr PageMemorySettings(std::uint64_t ceiling);

}  // namespace platform
