#pragma once
// The position a window's process reported, stored by the keeper after that process died:
// by the close path's rule, into the list beside the executable.

#include <string>

#include "platform/forms/WalkReporter.h"

namespace keeper {

// Stores where `report` says the walk stood; a failure is said on standard error as the
// session's end says it, after `title`. Returns whether the store succeeded.
bool StoreReportedPosition(const platform::WalkReport& report, const std::string& title);

}  // namespace keeper
