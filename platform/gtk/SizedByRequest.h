#pragma once
// A widget that takes exactly the size its peer requests in the chosen directions, however
// much its content would like: the theme and the font cannot make it larger, and content
// that does not fit is cut off, as on a control drawn too small for its text.

namespace platform {

enum class Exact { Width, Height, Both };

template <typename WidgetType, Exact Directions>
class SizedByRequest : public WidgetType {
 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    WidgetType::get_preferred_width_vfunc(minimum, natural);
    if constexpr (Directions != Exact::Height) {
      minimum = 0;
    }
  }
  void get_preferred_height_vfunc(int& minimum, int& natural) const override {
    WidgetType::get_preferred_height_vfunc(minimum, natural);
    if constexpr (Directions != Exact::Width) {
      minimum = 0;
    }
  }
};

}  // namespace platform
