#pragma once
// TGauge: a horizontal bar showing Progress within MinValue..MaxValue as a truncated
// whole percentage. Progress is kept within the range; a maximum below the minimum is
// refused with an error.

#include <cstdint>
#include <string>

#include "platform/forms/Controls.h"

namespace platform {

struct TColor {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  friend bool operator==(const TColor&, const TColor&) = default;
};
inline constexpr TColor clNavy{0, 0, 128};
inline constexpr TColor clWhite{255, 255, 255};

class TGauge : public TControl {
 public:
  using TControl::TControl;

  [[nodiscard]] std::int32_t MinValue() const { return min_; }
  [[nodiscard]] std::int32_t MaxValue() const { return max_; }
  [[nodiscard]] std::int32_t Progress() const { return progress_; }
  // Raises platform::Exception "Value must be between 1 and 2147483647" when `value` is
  // below MinValue, leaving the gauge as it was.
  void SetMaxValue(std::int32_t value);
  void SetProgress(std::int32_t value);

  // The share of Progress in the range, truncated; 0 for an empty range.
  [[nodiscard]] std::int32_t PercentDone() const;
  // What the bar shows: PercentDone followed by "%".
  [[nodiscard]] std::string Text() const;

  TColor ForeColor = clNavy;
  TColor BackColor = clWhite;

 private:
  std::int32_t min_ = 0;
  std::int32_t max_ = 100;
  std::int32_t progress_ = 0;
};

}  // namespace platform
