#pragma once
// Helpers shared by the controls we draw ourselves.

namespace platform {

// Text is placed on whole pixels, so it stays sharp: halves are dropped before cairo,
// which works in doubles, sees the position.
[[nodiscard]] constexpr double WholePixel(int pixels) { return static_cast<double>(pixels); }

}  // namespace platform
