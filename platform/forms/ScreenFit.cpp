#include "platform/forms/ScreenFit.h"

#include <algorithm>

namespace platform {

namespace {

struct Span {
  int start;
  int length;
};

// One direction: the length kept within the room's, the start moved just enough to fit.
Span FitSpan(Span window, Span room) {
  const int length = std::min(window.length, room.length);
  const int start = std::clamp(window.start, room.start, room.start + room.length - length);
  return {start, length};
}

}  // namespace

TRect FitWithin(const TRect& window, const TRect& work_area) {
  if (work_area.Width <= 0 || work_area.Height <= 0) {
    return window;  // nothing known about the monitor
  }
  const Span across = FitSpan({window.Left, window.Width}, {work_area.Left, work_area.Width});
  const Span down = FitSpan({window.Top, window.Height}, {work_area.Top, work_area.Height});
  return {across.start, down.start, across.length, down.length};
}

}  // namespace platform
