#pragma once
// The encodings a list file may be saved in, told apart by its first bytes, and the
// conversions between UTF-16 files and the UTF-8 text the INI rules work on.

#include <string>
#include <string_view>

namespace platform {

// UTF-16 files start with a byte-order mark, or have none and put a NUL byte beside a byte
// that is not in more than half of their code units (the characters U+0001 to U+00FF, which
// a list's names, numbers and addresses are), the NUL first in big endian, second in little
// endian; every other file is 8-bit text.
enum class TextEncoding { EightBit, Utf16Le, Utf16Be };

[[nodiscard]] TextEncoding EncodingOf(std::string_view bytes);

// Whether a file is text a list may be kept in: UTF-16, or 8-bit text with no control
// character but those text files have: the tab, the line ends (LF, VT, FF, CR), the Ctrl+Z
// old editors end a file with, and NUL, which a file system leaves in blocks after a crash.
// Random bytes, an image or a program are not.
[[nodiscard]] bool IsText(std::string_view bytes);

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
