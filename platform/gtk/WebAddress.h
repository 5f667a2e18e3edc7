#pragma once
// The address a link stands for, as a browser's address bar reads it: surrounding blanks
// are dropped and a link without a scheme ("www.example.com") means http.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

[[nodiscard]] std::string WithDefaultScheme(std::string_view link);

// Why `address` cannot be loaded as a web address at all; nothing when it can.
[[nodiscard]] std::optional<std::string> WhyNotAWebAddress(const std::string& address);

}  // namespace platform
