#pragma once
// A second, plain reading of the link list rules, written apart from platform/ so the fuzz
// targets can tell what a file says without asking the code under test.

#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz::model {

// ---- Text to integer -------------------------------------------------------------------

inline bool AllOf(std::string_view text, std::string_view allowed) {
  return !text.empty() && text.find_first_not_of(allowed) == std::string_view::npos;
}

inline std::string_view WithoutLeadingZeros(std::string_view digits) {
  const auto first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view("0") : digits.substr(first);
}

// Up to 8 significant hexadecimal digits, as a 32-bit pattern; the sign negates the pattern
// modulo 2^32.
inline std::optional<std::int32_t> HexNumber(std::string_view digits, bool negative) {
  if (!AllOf(digits, "0123456789abcdefABCDEF")) {
    return std::nullopt;
  }
  const std::string_view significant = WithoutLeadingZeros(digits);
  if (significant.size() > 8) {
    return std::nullopt;
  }
  std::uint32_t pattern = 0;
  std::from_chars(significant.data(), significant.data() + significant.size(), pattern, 16);
  return static_cast<std::int32_t>(negative ? 0U - pattern : pattern);
}

// A decimal number that fits a signed 32-bit integer with its sign.
inline std::optional<std::int32_t> DecimalNumber(std::string_view digits, bool negative) {
  if (!AllOf(digits, "0123456789")) {
    return std::nullopt;
  }
  const std::string_view significant = WithoutLeadingZeros(digits);
  if (significant.size() > 10) {
    return std::nullopt;
  }
  std::int64_t magnitude = 0;
  std::from_chars(significant.data(), significant.data() + significant.size(), magnitude);
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

// Leading spaces (not tabs), an optional sign, then a hexadecimal number after "$", "x",
// "X", "0x" or "0X", or else a decimal number; nothing for any other text.
inline std::optional<std::int32_t> TextToInt(std::string_view text) {
  const auto start = text.find_first_not_of(' ');
  text = start == std::string_view::npos ? std::string_view() : text.substr(start);
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) {
    text = text.substr(1);
  }
  for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (text.starts_with(prefix)) {
      return HexNumber(text.substr(prefix.size()), negative);
    }
  }
  return DecimalNumber(text, negative);
}

// ---- Lines ---------------------------------------------------------------------------

struct TextLine {
  std::string content;
  std::string end;  // "\r\n", "\n", "\r", or empty on a last line without one
  bool operator==(const TextLine&) const = default;
};

// The lines of a text exactly as they lie in it, byte-order mark included.
inline std::vector<TextLine> Lines(std::string_view text) {
  std::vector<TextLine> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = at;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') {
      ++end;
    }
    std::size_t next = end;
    if (next < text.size()) {
      next += (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
    }
    lines.push_back({std::string(text.substr(at, end - at)), std::string(text.substr(end, next - end))});
    at = next;
  }
  return lines;
}

inline constexpr std::string_view Bom = "\xEF\xBB\xBF";

// The end of the text's first line that has one; LF when none has.
inline std::string FirstLineEnd(std::string_view text) {
  for (const TextLine& line : Lines(text)) {
    if (!line.end.empty()) {
      return line.end;
    }
  }
  return "\n";
}

// ---- INI values ----------------------------------------------------------------------

inline std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

inline std::string Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c + ('a' - 'A'));
    }
  }
  return folded;
}

// A key line, split: the key and the value with the blanks around both dropped, and
// where the value lies in the line's content.
struct KeyLine {
  std::string_view key;
  std::string_view value;
  std::size_t value_offset = 0;
};

inline std::optional<std::string_view> SectionName(std::string_view content) {
  const std::string_view text = TrimBlanks(content);
  if (!text.starts_with('[')) {
    return std::nullopt;
  }
  const std::string_view inside = text.substr(1);
  return TrimBlanks(inside.substr(0, inside.find(']')));
}

inline std::optional<KeyLine> AsKeyLine(std::string_view content) {
  if (SectionName(content)) {
    return std::nullopt;
  }
  const auto equals = content.find('=');
  if (equals == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view value = TrimBlanks(content.substr(equals + 1));
  const auto offset = static_cast<std::size_t>(value.data() - content.data());
  return KeyLine{TrimBlanks(content.substr(0, equals)), value, offset};
}

// Every value of an INI text as the reader must see it: the first section of each name,
// the first key of each name in it, quotes taken off, cut to 2047 characters.
class IniValues {
 public:
  explicit IniValues(std::string_view text) {
    if (text.starts_with(Bom)) {
      text.remove_prefix(Bom.size());
    }
    std::map<std::string, std::string>* section = nullptr;
    for (const TextLine& line : Lines(text)) {
      if (const auto name = SectionName(line.content)) {
        const auto [entry, first] = sections_.try_emplace(Folded(*name));
        section = first ? &entry->second : nullptr;
      } else if (const auto key_line = AsKeyLine(line.content); key_line && section != nullptr) {
        section->try_emplace(Folded(key_line->key), Cleaned(key_line->value));
      }
    }
  }

  [[nodiscard]] std::optional<std::string> Text(std::string_view section, std::string_view key) const {
    const auto keys = sections_.find(Folded(section));
    if (keys == sections_.end()) {
      return std::nullopt;
    }
    const auto value = keys->second.find(Folded(key));
    if (value == keys->second.end()) {
      return std::nullopt;
    }
    return value->second;
  }

  // The integer read of the INI file: "0x"/"0X" becomes "$" in a text longer than two.
  [[nodiscard]] std::int32_t Integer(std::string_view section, std::string_view key) const {
    std::string text = Text(section, key).value_or("");
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
      text = "$" + text.substr(2);
    }
    return TextToInt(text).value_or(0);
  }

 private:
  static std::string Cleaned(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value.substr(0, 2047));
  }

  std::map<std::string, std::map<std::string, std::string>> sections_;
};

}  // namespace fuzz::model
