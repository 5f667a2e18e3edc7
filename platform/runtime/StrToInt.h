#pragma once
// Text to a 32-bit integer as users of the link list write it: leading spaces (not tabs),
// an optional "-" or "+", then a decimal number within the signed 32-bit range or a
// hexadecimal number after "$", "x", "X", "0x" or "0X" of up to 8 significant digits,
// taken as a 32-bit pattern ($FFFFFFFF is -1). Any other text, trailing blanks included,
// gives the default.

#include <cstdint>
#include <string_view>

namespace platform {

[[nodiscard]] std::int32_t StrToIntDef(std::string_view text, std::int32_t default_value);

}  // namespace platform
