/*
 * Works out by elimination which page process belongs to which of two views, and reads memory from
 * the one found. Each search replaces the view's earlier answer, so an unsure one leaves the
 * process unknown and AnonymousMemory() empty.
 */
#include "platform/webkit/ViewProcesses.h"

namespace platform {

std::optional<pid_t> NewProcessAmong(const std::vector<pid_t>& found, std::optional<pid_t> others,
                                     std::optional<pid_t> before) {
  std::optional<pid_t> new_one;
  for (const auto pid : found) {
    if (pid == others || pid == before) {
      continue;
    }
    // With 10 the other view's and 20 the one before, {10, 20, 30} gives 30, but {10, 20, 30, 40}
    // gives nothing.
    if (new_one) {
      return std::nullopt;  // two could be the view's
    }
    new_one = pid;
  }
  return new_one;
}

void ViewProcesses::FindProcessOf(int view, const std::vector<pid_t>& found) {
  static_assert(PageProcessTurns::kViews == 2, "the other view is the one left");
  // Saved before the reset below wipes it. After an unsure search there is nothing to save, and
  // the last pid known stays excluded.
  if (const auto had = PidOf(view)) {
    before_.at(view) = had;
  }
  auto& known = known_.at(view);
  known.reset();
  if (const auto pid = NewProcessAmong(found, PidOf(1 - view), before_.at(view))) {
    known.emplace(Known{*pid, WatchedProcess(*pid)});
  }
}

std::optional<std::uint64_t> ViewProcesses::AnonymousMemory(int view) const {
  const auto& known = known_.at(view);
  if (!known) {
    return std::nullopt;
  }
  return known->process.Anonymous();
}

std::optional<pid_t> ViewProcesses::PidOf(int view) const {
  const auto& known = known_.at(view);
  return known ? std::optional<pid_t>(known->pid) : std::nullopt;
}

}  // namespace platform
