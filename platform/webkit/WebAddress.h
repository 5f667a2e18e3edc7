#pragma once
// The address a link stands for, as a browser's address bar reads it: surrounding blanks
// are dropped and a link without a scheme ("www.example.com") means http.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// UTF-8 text with each byte that is not UTF-8 replaced by U+FFFD.
[[nodiscard]] std::string ValidText(std::string_view text);

[[nodiscard]] std::string WithDefaultScheme(std::string_view link);  // gives valid UTF-8

// The address as WebKit's request takes it: every byte of a character outside printable
// ASCII percent-encoded, as a browser does with what is typed into its address bar.
// WebKit would read such bytes as Latin-1 characters and encode those.
[[nodiscard]] std::string Escaped(const std::string& address);

// Why `address` cannot be loaded as a web address at all, for the user to read (in Polish,
// or as GLib words it); nothing when it can.
[[nodiscard]] std::optional<std::string> WhyNotAWebAddress(const std::string& address);

}  // namespace platform
