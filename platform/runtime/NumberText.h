#pragma once
// Numbers as the user reads them: integers in decimal, floating-point numbers in the
// general number format.

#include <cstdint>
#include <string>

namespace platform {

[[nodiscard]] std::string IntToStr(std::int64_t value);

// Up to 15 significant digits without trailing zeros, a "." before any fraction, so 17.0
// gives "17" and 0.5 gives "0.5". Numbers of more than 15 integer digits or below
// 0.00001 take the exponent form: "1E15", "1.5E-7".
[[nodiscard]] std::string FloatToStr(double value);

}  // namespace platform
