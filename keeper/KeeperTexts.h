#pragma once
// What the keeper says: the line on standard error when the window's process dies by a
// signal, and the box, in Polish, when the walk cannot go on.

#include <optional>
#include <string>

#include "keeper/KeeperState.h"
#include "platform/forms/WalkReporter.h"

namespace keeper {

// "SIGSEGV (Segmentation fault)".
[[nodiscard]] std::string SignalName(int signal);

// The line for a death by `signal` and what follows from it: the walk goes on at the link
// after `resume`'s, or it cannot go on, or (any other action) nothing more.
[[nodiscard]] std::string DeathLine(const std::string& title, int signal, const Decision& decision,
                                    const std::optional<platform::WalkReport>& resume);

// The box's text when the walk cannot go on.
[[nodiscard]] std::string WhyTheWalkEnds(int signal, const Decision& decision);

}  // namespace keeper
