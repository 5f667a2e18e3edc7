#pragma once
// Works around WebKitGTK 2.50.6 telling no one the numbers of its helper processes: no call
// gives a view's page process or the network process, and WebKit starts them inside the
// sandbox's own processes under this one. The watches on their memory and on the network
// process find them here, by command name among this process's descendants.
// Gone when: WebKit gives those processes' ids (a call on the web view or the context); then
// the watches may take them from it, and this file may go.

#include <sys/types.h>

#include <string_view>
#include <vector>

namespace platform {

// The processes under this one whose command name is `name` (the kernel cuts names to 15
// characters); what runs under those is not searched.
[[nodiscard]] std::vector<pid_t> OwnProcessesNamed(std::string_view name);

}  // namespace platform
