#pragma once
// The names of the copies a replace writes beside a file, ".<name>.<number>.tmp", and the
// removal of those that a killed store left behind.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/inifile/WriteTarget.h"

namespace platform {

// A copy this old was left by a store that ended before its rename: a store names its copy
// only once the copy is written and flushed, a moment before the rename.
inline constexpr std::chrono::minutes kStaleTempAge{10};

[[nodiscard]] std::string TempNameFor(std::string_view file_name, std::uint32_t number);

// Whether name is one TempNameFor gives for file_name.
[[nodiscard]] bool IsTempNameFor(std::string_view name, std::string_view file_name);

// Removes, from the target's folder, the copies of the target's name that are regular
// files of ours not changed for kStaleTempAge. What cannot be removed stays; nothing else
// is touched.
void RemoveStaleTempFiles(const WriteTarget& target);

}  // namespace platform
