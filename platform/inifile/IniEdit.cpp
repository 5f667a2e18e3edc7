#include "platform/inifile/IniEdit.h"

#include <optional>

#include "platform/inifile/IniSyntax.h"
#include "platform/inifile/TextEncoding.h"

namespace platform {

namespace {

// Where the edit goes, as byte offsets into the text.
struct Place {
  std::size_t begin = 0;
  std::size_t end = 0;  // equal to begin for an insertion
  bool needs_line_end_before = false;

  static Place Span(std::size_t begin, std::size_t end) { return {begin, end, false}; }
};

std::size_t OffsetOf(std::string_view text, std::string_view part) {
  return static_cast<std::size_t>(part.data() - text.data());
}

std::size_t OffsetAfter(std::string_view text, const ini::Line& line) {
  const std::string_view last = line.end.empty() ? line.content : line.end;
  return OffsetOf(text, last) + last.size();
}

std::string Splice(std::string_view text, const Place& place, std::string_view insert) {
  std::string result;
  result.reserve(text.size() + insert.size());
  result.append(text.substr(0, place.begin)).append(insert).append(text.substr(place.end));
  return result;
}

bool IsBlank(std::string_view content) { return content.find_first_not_of(" \t") == std::string_view::npos; }

// What a look through the first section of a name found: the old value's place, or else
// the place after the section's last non-blank line; neither when the section is missing.
struct SectionScan {
  std::optional<Place> value;
  std::optional<Place> after_last_line;
  bool text_ends_open = false;  // the text's last line has no line end
};

SectionScan Scan(std::string_view text, std::string_view section, std::string_view key) {
  SectionScan scan;
  bool inside = false;
  ini::Line line;
  ini::LineCursor cursor(text);
  while (cursor.Next(line)) {
    scan.text_ends_open = line.end.empty();
    const ini::LineMeaning meaning = ini::Meaning(line.content);
    if (meaning.kind == ini::LineKind::Section) {
      if (inside) {
        break;  // the end of the first section of that name
      }
      inside = ini::SameName(meaning.name, section);
    } else if (inside && meaning.kind == ini::LineKind::Key && ini::SameName(meaning.name, key)) {
      const std::size_t begin = OffsetOf(text, meaning.value);
      scan.value = Place::Span(begin, begin + meaning.value.size());
      return scan;
    }
    if (inside && !IsBlank(line.content)) {
      const std::size_t after = OffsetAfter(text, line);
      scan.after_last_line = Place{after, after, line.end.empty()};
    }
  }
  return scan;
}

}  // namespace

std::string WithIniValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value) {
  const std::string line_end(ini::LineEndStyle(text));
  const std::string key_line = std::string(key) + "=" + std::string(value);
  const SectionScan scan = Scan(text, section, key);
  if (scan.value) {
    return Splice(text, *scan.value, value);
  }
  if (scan.after_last_line) {
    const Place& place = *scan.after_last_line;
    // A lone CR put right before an LF would join it into one CRLF and swallow that line.
    const bool lf_follows = text.substr(place.end).starts_with('\n');
    const std::string end = line_end == "\r" && lf_follows ? "\r\n" : line_end;
    return Splice(text, place, place.needs_line_end_before ? line_end + key_line : key_line + end);
  }
  const std::string opening = scan.text_ends_open ? line_end : "";
  return Splice(text, Place::Span(text.size(), text.size()),
                opening + "[" + std::string(section) + "]" + line_end + key_line + line_end);
}

std::string WithIniValueInFile(std::string_view bytes, std::string_view section, std::string_view key,
                               std::string_view value) {
  const TextEncoding encoding = EncodingOf(bytes);
  if (encoding == TextEncoding::EightBit) {
    return WithIniValue(bytes, section, key, value);
  }
  const std::string_view odd_byte = bytes.substr(bytes.size() - bytes.size() % 2);
  const std::string edited = WithIniValue(Utf8FromUtf16(bytes, encoding), section, key, value);
  return Utf16FromUtf8(edited, encoding).append(odd_byte);
}

}  // namespace platform
