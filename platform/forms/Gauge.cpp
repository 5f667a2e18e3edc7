/*
 * Keeps progress between the minimum and maximum and derives the percentage on demand. The setters
 * ask the peer to repaint only when a stored value changes.
 */
#include "platform/forms/Gauge.h"

#include <algorithm>
#include <limits>

#include "platform/runtime/Errors.h"

namespace platform {

void TGauge::SetMaxValue(std::int32_t value) {
  // Checked before anything is stored, and it also keeps min_ <= max_, which std::clamp requires.
  if (value < min_) {
    throw Exception("Value must be between 1 and " +
                    std::to_string(std::numeric_limits<std::int32_t>::max()));
  }
  if (value == max_) {
    return;
  }
  max_ = value;
  // Lowering the maximum can pull progress down: 90 of 100 becomes 50 of 50, shown as 100%.
  progress_ = std::clamp(progress_, min_, max_);
  Notify([](ControlPeer& peer) { peer.Repaint(); });
}

void TGauge::SetProgress(std::int32_t value) {
  const auto limited = std::clamp(value, min_, max_);
  if (limited == progress_) {
    return;
  }
  progress_ = limited;
  Notify([](ControlPeer& peer) { peer.Repaint(); });
}

std::int32_t TGauge::PercentDone() const {
  const std::int64_t range = std::int64_t{max_} - min_;
  if (range == 0) {
    return 0;
  }
  // 64-bit arithmetic keeps the multiplication by 100 from overflowing for large ranges; 2 of 3
  // gives 200 / 3, so 66.
  return static_cast<std::int32_t>((std::int64_t{progress_} - min_) * 100 / range);
}

std::string TGauge::Text() const { return std::to_string(PercentDone()) + "%"; }

}  // namespace platform
