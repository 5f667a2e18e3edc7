#include "platform/runtime/StrToInt.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace platform {

namespace {

constexpr std::uint64_t kInt32Limit = std::uint64_t{1} << 31;  // magnitude of INT32_MIN
constexpr int kMaxHexDigits = 8;

std::optional<unsigned> DigitValue(char c, unsigned base) {
  unsigned value = 0;
  if (c >= '0' && c <= '9') {
    value = static_cast<unsigned>(c - '0');
  } else if (base == 16 && c >= 'a' && c <= 'f') {
    value = static_cast<unsigned>(c - 'a' + 10);
  } else if (base == 16 && c >= 'A' && c <= 'F') {
    value = static_cast<unsigned>(c - 'A' + 10);
  } else {
    return std::nullopt;
  }
  return value;
}

// Removes a hexadecimal prefix from the front of text; true when there was one.
bool TakeHexPrefix(std::string_view& text) {
  if (text.starts_with("0x") || text.starts_with("0X")) {
    text.remove_prefix(2);
    return true;
  }
  if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
    text.remove_prefix(1);
    return true;
  }
  return false;
}

// Up to 8 significant hexadecimal digits as a 32-bit pattern.
std::optional<std::uint32_t> HexPattern(std::string_view digits) {
  if (digits.empty()) {
    return std::nullopt;
  }
  std::uint32_t pattern = 0;
  int significant = 0;
  for (const char c : digits) {
    const auto digit = DigitValue(c, 16);
    if (!digit) {
      return std::nullopt;
    }
    if (pattern != 0 || *digit != 0) {
      ++significant;
    }
    if (significant > kMaxHexDigits) {
      return std::nullopt;
    }
    pattern = (pattern << 4U) | *digit;
  }
  return pattern;
}

// The decimal magnitude, as long as it stays within what a signed 32-bit number can hold.
std::optional<std::uint64_t> DecimalMagnitude(std::string_view digits) {
  if (digits.empty()) {
    return std::nullopt;
  }
  std::uint64_t magnitude = 0;
  for (const char c : digits) {
    const auto digit = DigitValue(c, 10);
    if (!digit) {
      return std::nullopt;
    }
    magnitude = magnitude * 10 + *digit;
    if (magnitude > kInt32Limit) {
      return std::nullopt;
    }
  }
  return magnitude;
}

std::optional<std::int32_t> Convert(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) {
    text.remove_prefix(1);
  }
  if (TakeHexPrefix(text)) {
    const auto pattern = HexPattern(text);
    if (!pattern) {
      return std::nullopt;
    }
    // Negating the pattern wraps the way a 32-bit register does.
    return static_cast<std::int32_t>(negative ? 0U - *pattern : *pattern);
  }
  const auto magnitude = DecimalMagnitude(text);
  if (!magnitude || (!negative && *magnitude == kInt32Limit)) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(*magnitude)
                                            : static_cast<std::int64_t>(*magnitude));
}

}  // namespace

std::int32_t StrToIntDef(std::string_view text, std::int32_t default_value) {
  return Convert(text).value_or(default_value);
}

}  // namespace platform
