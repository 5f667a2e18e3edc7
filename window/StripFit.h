#pragma once
// The top strip's controls on a panel narrower than the strip was designed for, as when the
// window is shrunk to fit a small screen: the designed places hold whenever the whole strip
// fits; narrower, room is given in a fixed order so that the button and the gauge stay
// whole and reachable at the right and the countdown keeps room for its text.

#include "platform/forms/Controls.h"

namespace window {

// The designed strip at 96 dpi: its width and its controls' places, left to right.
inline constexpr int kStripWidth = 864;
inline constexpr platform::TRect kEditPlace{8, 8, 361, 21};
inline constexpr platform::TRect kLabelPlace{376, 8, 3, 13};  // its width follows its text
inline constexpr platform::TRect kButtonPlace{616, 8, 107, 17};
inline constexpr platform::TRect kGaugePlace{760, 8, 100, 12};

struct StripPlaces {
  platform::TRect edit;
  platform::TRect label;  // the width is the designed one; the toolkit fits it to the text
  platform::TRect button;
  platform::TRect gauge;
};

// The places on a panel `width` wide, for a form scaled to `pixels_per_inch`. Narrower
// than the designed strip, in this order: the gap before the gauge shrinks to the one
// after the address, the countdown's room to what its longest text takes, the address to
// a few characters. The countdown then still covers the panel's caption on the usual
// small screens, as it does at the designed size. Narrower still than that least strip
// (461 at 96 dpi), the strip keeps its least places and the panel cuts it at the right.
[[nodiscard]] StripPlaces FitStrip(int width, int pixels_per_inch);

}  // namespace window
