#pragma once
// Works around WebKitGTK 2.50.6 telling no one which page process is a view's (OwnProcesses.h
// has the rest of it): a view's process is taken to be the page process that is neither the
// other view's nor the one the view had before, looked for once its new process has shown its
// first page. A view keeps its process across visits there, to other sites as well, so what
// is found holds until the view's next start; when more than one process could be the view's
// (two starting at once), its process stays unknown, and nothing is read of it.
// Gone when: WebKit gives a view's page process id; then the process may be taken from the
// view, and this file may go.

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/webkit/PageMemoryWatch.h"
#include "platform/webkit/PageProcessTurns.h"

namespace platform {

// Of the page processes `found`, the one new to a view: neither `others` (the other view's)
// nor `before` (its own before); nothing when not exactly one is.
[[nodiscard]] std::optional<pid_t> NewProcessAmong(const std::vector<pid_t>& found,
                                                   std::optional<pid_t> others, std::optional<pid_t> before);

class ViewProcesses {
 public:
  // `view`'s new process has shown its first page; `found` are the page processes now.
  void FindProcessOf(int view, const std::vector<pid_t>& found);
  // The bytes of no file `view`'s process holds in RAM, when it is known which is the view's.
  [[nodiscard]] std::optional<std::uint64_t> AnonymousMemory(int view) const;

 private:
  struct Known {
    pid_t pid;
    WatchedProcess process;
  };

  [[nodiscard]] std::optional<pid_t> PidOf(int view) const;

  std::array<std::optional<Known>, PageProcessTurns::kViews> known_;
  std::array<std::optional<pid_t>, PageProcessTurns::kViews> before_;
};

}  // namespace platform
