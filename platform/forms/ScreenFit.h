#pragma once
// Keeping a window on its monitor: a window that would reach past the monitor's work area
// (the screen without its panels) is moved into it, and made smaller where it is larger.

#include "platform/forms/Controls.h"

namespace platform {

// `window` (its outer frame) moved, and if need be shrunk, to lie within `work_area`; a
// window that lies within it already is returned as it is.
[[nodiscard]] TRect FitWithin(const TRect& window, const TRect& work_area);

}  // namespace platform
