#include "window/StripFit.h"

#include <algorithm>
#include <array>

namespace window {

namespace {

using platform::TRect;

constexpr int kDesignDpi = 96;
// Room for "Następny link za: 34 sekund", the longest countdown, in the form's font (155
// pixels at 96 dpi in DejaVu Sans, the widest of the usual stand-ins for MS Sans Serif).
constexpr int kLabelRoomLeast = 180;
constexpr int kEditWidthLeast = 48;  // a few characters of the address

struct Scale {
  int pixels_per_inch;
  [[nodiscard]] int operator()(int designed) const { return designed * pixels_per_inch / kDesignDpi; }
  [[nodiscard]] TRect operator()(const TRect& designed) const {
    return {(*this)(designed.Left), (*this)(designed.Top), (*this)(designed.Width), (*this)(designed.Height)};
  }
};

// One step of giving room: a size that shrinks towards its least.
struct Give {
  int& size;
  int least;
};

}  // namespace

StripPlaces FitStrip(int width, int pixels_per_inch) {
  const Scale scale{pixels_per_inch};
  StripPlaces places{scale(kEditPlace), scale(kLabelPlace), scale(kButtonPlace), scale(kGaugePlace)};
  const int address_gap = places.label.Left - (places.edit.Left + places.edit.Width);
  int gauge_gap = places.gauge.Left - (places.button.Left + places.button.Width);
  int label_room = places.button.Left - places.label.Left;
  int& edit_width = places.edit.Width;

  int missing = scale(kStripWidth) - width;
  const std::array<Give, 3> order{
      {{gauge_gap, address_gap}, {label_room, scale(kLabelRoomLeast)}, {edit_width, scale(kEditWidthLeast)}}};
  for (const Give& give : order) {
    const int given = std::clamp(missing, 0, std::max(give.size - give.least, 0));
    give.size -= given;
    missing -= given;
  }

  places.label.Left = places.edit.Left + edit_width + address_gap;
  places.button.Left = places.label.Left + label_room;
  places.gauge.Left = places.button.Left + places.button.Width + gauge_gap;
  return places;
}

}  // namespace window
