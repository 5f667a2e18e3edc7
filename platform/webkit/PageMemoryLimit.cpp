#include "platform/webkit/PageMemoryLimit.h"

#include <unistd.h>

namespace platform {

namespace {

// What a page allocating as fast as it can takes between two of the program's checks, and
// then some.
constexpr std::uint64_t kFastPageHeadroom = 256 * kMiB;
// Above the fraction where WebKit already frees what it can; ordinary pages stay below it.
constexpr double kLowestStopFraction = 0.6;

}  // namespace

std::uint64_t MachineMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page_size <= 0) {
    return 0;
  }
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
}

std::uint64_t PageMemoryStopAt(std::uint64_t ceiling) {
  const auto lowest = static_cast<std::uint64_t>(static_cast<double>(ceiling) * kLowestStopFraction);
  return ceiling > lowest + kFastPageHeadroom ? ceiling - kFastPageHeadroom : lowest;
}

MemoryPressureSettingsPtr PageMemorySettings(std::uint64_t ceiling) {
  MemoryPressureSettingsPtr settings(webkit_memory_pressure_settings_new());
  const auto limit_mib = static_cast<guint>(ceiling / kMiB);
  webkit_memory_pressure_settings_set_memory_limit(settings.get(), limit_mib);
  webkit_memory_pressure_settings_set_kill_threshold(
      settings.get(), static_cast<double>(PageMemoryStopAt(ceiling)) / static_cast<double>(ceiling));
  return settings;
}

}  // namespace platform
