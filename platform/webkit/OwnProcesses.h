#pragma once
// WebKit's helper processes under this one: it starts them inside the sandbox's own
// processes, and tells their numbers to no one.

#include <sys/types.h>

#include <string_view>
#include <vector>

namespace platform {

// The processes under this one whose command name is `name` (the kernel cuts names to 15
// characters); what runs under those is not searched.
[[nodiscard]] std::vector<pid_t> OwnProcessesNamed(std::string_view name);

}  // namespace platform
