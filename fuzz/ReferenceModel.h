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

// ---- Encodings -----------------------------------------------------------------------

enum class Encoding { EightBit, Utf16Le, Utf16Be };

inline void PutUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
    return;
  }
  if (code < 0x800) {
    out += static_cast<char>(0xC0 + code / 64);
    out += static_cast<char>(0x80 + code % 64);
    return;
  }
  if (code < 0x10000) {
    out += static_cast<char>(0xE0 + code / 4096);
    out += static_cast<char>(0x80 + code / 64 % 64);
    out += static_cast<char>(0x80 + code % 64);
    return;
  }
  out += static_cast<char>(0xF0 + code / 262144);
  out += static_cast<char>(0x80 + code / 4096 % 64);
  out += static_cast<char>(0x80 + code / 64 % 64);
  out += static_cast<char>(0x80 + code % 64);
}

// A file as its lines are read: the encoding its first bytes name (or, without a mark, the
// one its NULs tell), its text (a UTF-16 file's units in UTF-8, a surrogate without its
// partner in its own three bytes) and, for UTF-16, a last byte that makes no unit.
struct FileText {
  Encoding encoding = Encoding::EightBit;
  std::string text;
  std::string odd_byte;
};

// A file without a mark is UTF-16 when more than half of its two-byte units pair a NUL
// with another byte, the NUL in the same half of each: first for big endian.
inline Encoding UnmarkedEncoding(std::string_view bytes) {
  const std::size_t units = bytes.size() / 2;
  std::size_t nul_first = 0;
  std::size_t nul_second = 0;
  for (std::size_t unit = 0; unit < units; ++unit) {
    const char a = bytes[2 * unit];
    const char b = bytes[2 * unit + 1];
    if (a == '\0' && b != '\0') {
      ++nul_first;
    } else if (b == '\0' && a != '\0') {
      ++nul_second;
    }
  }
  if (nul_first * 2 > units) {
    return Encoding::Utf16Be;
  }
  return nul_second * 2 > units ? Encoding::Utf16Le : Encoding::EightBit;
}

inline FileText Decoded(std::string_view bytes) {
  FileText file;
  if (bytes.starts_with("\xFF\xFE")) {
    file.encoding = Encoding::Utf16Le;
  } else if (bytes.starts_with("\xFE\xFF")) {
    file.encoding = Encoding::Utf16Be;
  } else {
    file.encoding = UnmarkedEncoding(bytes);
  }
  if (file.encoding == Encoding::EightBit) {
    file.text = std::string(bytes);
    return file;
  }
  if (bytes.size() % 2 == 1) {
    file.odd_byte = std::string(bytes.substr(bytes.size() - 1));
  }
  std::vector<std::uint32_t> units;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    units.push_back(file.encoding == Encoding::Utf16Le ? b * 256U + a : a * 256U + b);
  }
  for (std::size_t i = 0; i < units.size(); ++i) {
    const std::uint32_t unit = units[i];
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] < 0xE000) {
      PutUtf8(file.text, 0x10000 + (unit - 0xD800) * 1024 + (units[i + 1] - 0xDC00));
      ++i;
    } else {
      PutUtf8(file.text, unit);
    }
  }
  return file;
}

// Whether a store may write the file: UTF-16, or 8-bit with no control character other
// than NUL, tab, LF, VT, FF, CR and Ctrl+Z.
inline bool IsText(std::string_view bytes) {
  if (Decoded(bytes).encoding != Encoding::EightBit) {
    return true;
  }
  constexpr std::string_view kTextControls("\0\t\n\v\f\r\x1A", 7);
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) < 0x20 && kTextControls.find(c) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

// The length of the well-formed UTF-8 sequence at the front, by the table of the Unicode
// standard; 0 when the bytes there form none.
inline std::size_t WellFormedLength(std::string_view text) {
  const auto at = [&](std::size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0x100U;
  };
  const auto in = [](unsigned value, unsigned low, unsigned high) { return value >= low && value <= high; };
  const unsigned b0 = at(0);
  if (b0 <= 0x7F) {
    return 1;
  }
  struct Row {
    unsigned low0, high0, low1, high1;
    std::size_t length;
  };
  constexpr Row kRows[] = {{0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
                           {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3},
                           {0xEE, 0xEF, 0x80, 0xBF, 3}, {0xF0, 0xF0, 0x90, 0xBF, 4},
                           {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4}};
  for (const Row& row : kRows) {
    if (in(b0, row.low0, row.high0)) {
      if (!in(at(1), row.low1, row.high1)) {
        return 0;
      }
      for (std::size_t i = 2; i < row.length; ++i) {
        if (!in(at(i), 0x80, 0xBF)) {
          return 0;
        }
      }
      return row.length;
    }
  }
  return 0;
}

inline bool WellFormedUtf8(std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = WellFormedLength(text);
    if (length == 0) {
      return false;
    }
    text.remove_prefix(length);
  }
  return true;
}

inline constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// Well-formed sequences kept, every other byte U+FFFD; stops after `characters` of them.
inline std::string Utf8Repaired(std::string_view text, std::size_t characters) {
  std::string out;
  for (std::size_t taken = 0; taken < characters && !text.empty(); ++taken) {
    const std::size_t length = WellFormedLength(text);
    if (length == 0) {
      out += kReplacementUtf8;
      text.remove_prefix(1);
    } else {
      out += text.substr(0, length);
      text.remove_prefix(length);
    }
  }
  return out;
}

// Windows-1250, the Windows code page for Polish: bytes 0x80 to 0xFF; 0xFFFD for the five
// that have no character.
inline constexpr std::uint16_t kWindows1250High[128] = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021, 0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

inline std::string FromWindows1250(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    PutUtf8(out, byte < 0x80 ? byte : kWindows1250High[byte - 0x80]);
  }
  return out;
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
  const std::string_view after_equals = content.substr(equals + 1);
  const std::string_view value = TrimBlanks(after_equals.substr(0, after_equals.find('\0')));  // C strings
  const auto offset = static_cast<std::size_t>(value.data() - content.data());
  return KeyLine{TrimBlanks(content.substr(0, equals)), value, offset};
}

// Every value of an INI file as the reader must see it: the first section of each name,
// the first key of each name in it, quotes taken off. Links are read as UTF-8: from a UTF-16
// or a UTF-8 file, bytes that are no UTF-8 replaced; from any other file, as Windows-1250
// (what a UTF-8 desktop reads it in); 2047 characters at most.
class IniValues {
 public:
  explicit IniValues(std::string_view bytes) {
    const FileText file = Decoded(bytes);
    utf8_ = file.encoding != Encoding::EightBit || WellFormedUtf8(file.text);
    std::string_view text = file.text;
    if (text.starts_with(Bom)) {
      text.remove_prefix(Bom.size());
    }
    std::map<std::string, std::string>* section = nullptr;
    for (const TextLine& line : Lines(text)) {
      if (const auto name = SectionName(line.content)) {
        const auto [entry, first] = sections_.try_emplace(Folded(*name));
        section = first ? &entry->second : nullptr;
      } else if (const auto key_line = AsKeyLine(line.content); key_line && section != nullptr) {
        section->try_emplace(Folded(key_line->key), Unquoted(key_line->value));
      }
    }
  }

  [[nodiscard]] std::optional<std::string> Text(std::string_view section, std::string_view key) const {
    const auto raw = Raw(section, key);
    if (!raw) {
      return std::nullopt;
    }
    return utf8_ ? Utf8Repaired(*raw, 2047) : FromWindows1250(raw->substr(0, 2047));
  }

  // The integer read of the INI file: "0x"/"0X" becomes "$" in a text longer than two.
  [[nodiscard]] std::int32_t Integer(std::string_view section, std::string_view key) const {
    std::string text = Raw(section, key).value_or("").substr(0, 2047);
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
      text = "$" + text.substr(2);
    }
    return TextToInt(text).value_or(0);
  }

 private:
  [[nodiscard]] std::optional<std::string> Raw(std::string_view section, std::string_view key) const {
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

  static std::string Unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
  }

  bool utf8_ = true;
  std::map<std::string, std::map<std::string, std::string>> sections_;
};

}  // namespace fuzz::model
