#pragma once
// Where the walk stands, told after each visit step and the speed-up to whoever keeps the
// walk going beyond the window's process: the next link, the pace and the window's place.
// A walk started again from such a report goes on where it stood.

#include <cstdint>

#include "platform/forms/Controls.h"

namespace platform {

struct WalkReport {
  std::int32_t NextIndex = 0;
  std::int32_t LastIndex = 0;
  bool Fast = false;  // the speed-up was used: every wait is the shortest
  TRect Window;       // the window's place on screen and its client area's size
  friend bool operator==(const WalkReport&, const WalkReport&) = default;
};

class WalkReporter {
 public:
  virtual ~WalkReporter() = default;
  virtual void Report(const WalkReport& report) = 0;
};

}  // namespace platform
