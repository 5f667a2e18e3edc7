#pragma once
// Letter case of UTF-8 text such as a file name: Unicode's lower-case mapping, the same in
// every locale the program may start in. The bytes of a name need not be UTF-8; those that
// are not (a Windows-1250 name, a sequence cut short) are kept as they are.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Every letter in lower case; other characters and bytes that are not UTF-8 unchanged.
// The mapping is the C library's UTF-8 locale's (glibc's C.UTF-8); without that locale,
// the program's own.
[[nodiscard]] std::string LowerCase(std::string_view text);

// How many bytes the first character takes: its whole UTF-8 sequence, or one byte when
// the text does not start with one; 0 for empty text.
[[nodiscard]] std::size_t FirstCharacterLength(std::string_view text);

}  // namespace platform
