#pragma once
// 8-bit text in a character set, such as a link read from the link list, turned into the
// UTF-8 the controls and the browser take. A byte that does not convert becomes U+FFFD;
// the rest of the text is kept. Never fails.

#include <string>
#include <string_view>

namespace platform {

// The character set 8-bit text that is not UTF-8 is read in: the locale's own character
// set where it is one a user chose for such text (ISO-8859-2, ...), and otherwise the
// Windows code page for Polish, "CP1250": in a UTF-8 locale, and in the 7-bit ASCII of the
// C/POSIX locale, which is what a program started with LANG unset or C gets, and what holds
// before setlocale has run.
[[nodiscard]] std::string EightBitCodeset();

// From the named character set ("CP1250", "ISO-8859-2", ...). An unknown character set
// keeps ASCII and replaces every other byte.
[[nodiscard]] std::string ToUtf8(std::string_view text, const char* codeset);

}  // namespace platform
