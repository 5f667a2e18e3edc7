#pragma once
// The pace of the walk, in one place: when the first page comes, how long a page stays and
// how the speed-up changes that.

#include <cstdint>

namespace visit {

// The first visit step comes this soon after the run starts, and the next one this soon
// after the speed-up.
constexpr std::uint32_t kFirstTickMs = 10;
constexpr std::uint32_t kSpeedUpTickMs = 10;

// A page stays kShortestWaitSeconds plus a whole number of seconds drawn from 0 to the
// spread minus 1: 5 to 34 s at the normal pace, always 5 s once sped up.
constexpr std::int32_t kShortestWaitSeconds = 5;
constexpr std::int32_t kNormalWaitSpread = 30;
constexpr std::int32_t kFastWaitSpread = 1;

}  // namespace visit
