#pragma once
// The encodings a list file may be saved in, told apart by its first bytes, and the
// conversions between UTF-16 files and the UTF-8 text the INI rules work on.

#include <string>
#include <string_view>

namespace platform {

// UTF-16 files start with a byte-order mark; every other file is 8-bit text.
enum class TextEncoding { EightBit, Utf16Le, Utf16Be };

[[nodiscard]] TextEncoding EncodingOf(std::string_view bytes);

// UTF-16 bytes (the mark included, which becomes the UTF-8 mark) as UTF-8. A code unit that
// is half of no pair becomes the three-byte form of its value, so that Utf16FromUtf8 gives
// every unit back as it was. An odd last byte is no unit and is left out.
[[nodiscard]] std::string Utf8FromUtf16(std::string_view bytes, TextEncoding order);

// The reverse of Utf8FromUtf16. A byte that starts no sequence becomes U+FFFD.
[[nodiscard]] std::string Utf16FromUtf8(std::string_view text, TextEncoding order);

// Whether the text is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
[[nodiscard]] bool IsUtf8(std::string_view text);

// The text cut after its first count code points; a byte that starts no sequence counts as one.
[[nodiscard]] std::string_view FirstCodePoints(std::string_view utf8, std::size_t count);

}  // namespace platform
