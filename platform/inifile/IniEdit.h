#pragma once
// Setting one value in an INI text while keeping every other byte as it was.

#include <string>
#include <string_view>

namespace platform {

// The text with the value of key in section set to value. Only the old value's text
// changes (the blanks around it stay); a missing key is added as a new line after the
// last non-blank line of the first such section, a missing section at the end of the
// text. New lines end the way the text's first line does, with LF when it has none.
[[nodiscard]] std::string WithIniValue(std::string_view text, std::string_view section, std::string_view key,
                                       std::string_view value);

// The same edit on a file's bytes in the file's own encoding (see TextEncoding.h): a UTF-16
// file stays UTF-16 in its byte order, every code unit but the edited ones as it was, an
// odd last byte included; an 8-bit file is edited as it is.
[[nodiscard]] std::string WithIniValueInFile(std::string_view bytes, std::string_view section,
                                             std::string_view key, std::string_view value);

}  // namespace platform
