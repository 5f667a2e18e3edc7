#pragma once
// 8-bit text in a character set, such as a link read from the link list, turned into the
// UTF-8 the controls and the browser take. A byte that does not convert becomes U+FFFD;
// the rest of the text is kept. Never fails.

#include <string>
#include <string_view>

namespace platform {

// From the character set of the program's locale (after its setlocale); when that is
// UTF-8, invalid sequences are replaced in the same way.
[[nodiscard]] std::string LocaleToUtf8(std::string_view text);

// From the named character set ("CP1250", "ISO-8859-2", ...). An unknown character set
// keeps ASCII and replaces every other byte.
[[nodiscard]] std::string ToUtf8(std::string_view text, const char* codeset);

}  // namespace platform
