#include "platform/runtime/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace platform {

namespace {

constexpr int kPrecision = 15;      // significant digits shown
constexpr int kSmallestFixed = -5;  // 0.00001 is the smallest number shown without exponent

// |value| rounded to Precision significant digits: the digits without trailing zeros and
// the power of ten of the first one.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal Decompose(double magnitude) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                    std::chars_format::scientific, kPrecision - 1);
  const std::string_view text(buffer.data(), result.ptr);  // "d.dddddddddddddde+XX"
  const auto e = text.find('e');
  Decimal decimal;
  decimal.digits = std::string(1, text[0]);
  decimal.digits += text.substr(2, e - 2);
  decimal.digits.erase(decimal.digits.find_last_not_of('0') + 1);
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                  decimal.exponent);
  return decimal;
}

std::string ExponentForm(const Decimal& d) {
  std::string text = d.digits.substr(0, 1);
  if (d.digits.size() > 1) {
    text += "." + d.digits.substr(1);
  }
  return text + "E" + std::to_string(d.exponent);
}

std::string FixedForm(const Decimal& d) {
  if (d.exponent < 0) {
    return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
  }
  const auto whole = static_cast<std::size_t>(d.exponent) + 1;
  if (d.digits.size() <= whole) {
    return d.digits + std::string(whole - d.digits.size(), '0');
  }
  return d.digits.substr(0, whole) + "." + d.digits.substr(whole);
}

}  // namespace

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

std::string FloatToStr(double value) {
  if (std::isnan(value)) {
    return "NAN";
  }
  if (std::isinf(value)) {
    return value < 0 ? "-INF" : "INF";
  }
  if (value == 0) {
    return "0";
  }
  const Decimal decimal = Decompose(std::fabs(value));
  const bool fixed = decimal.exponent >= kSmallestFixed && decimal.exponent < kPrecision;
  return (value < 0 ? "-" : "") + (fixed ? FixedForm(decimal) : ExponentForm(decimal));
}

}  // namespace platform
