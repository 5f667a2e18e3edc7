/*
 * Splits an INI text into lines and tells what each line means without copying: lines, names and
 * values are views into the caller's text, which must outlive them. LineCursor hands out one line
 * at a time; Meaning, or the cheaper IsHeader, then judges a line's content alone, with no memory
 * of earlier lines. Name comparison and name hashing share one case folding.
 */
#include "platform/inifile/IniSyntax.h"

#include <algorithm>

namespace platform::ini {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) {
    return text.substr(text.size());  // empty, but still at its place in the line
  }
  const auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

LineCursor::LineCursor(std::string_view text, std::size_t from)
    : text_(text),
      position_(from == 0 && text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : from),
      next_cr_(text.find('\r', position_)),
      next_lf_(text.find('\n', position_)) {}

std::size_t LineCursor::Upcoming(char c, std::size_t& kept) {
  // A kept npos is final: the search that gave it ran to the end of the text, so repeating it for
  // each line would only cost time.
  if (kept != std::string_view::npos && kept < position_) {
    kept = text_.find(c, position_);
  }
  return kept;
}

bool LineCursor::Next(Line& line) {
  if (position_ >= text_.size()) {
    return false;
  }
  const std::size_t end = std::min(Upcoming('\r', next_cr_), Upcoming('\n', next_lf_));
  if (end == std::string_view::npos) {
    line = {text_.substr(position_), {}};
    position_ = text_.size();
    return true;
  }
  // A CR directly followed by LF is one line end: in "a\r\nb" the end is at 1 with size 2, and the
  // next line starts at 3.
  const bool crlf = text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n';
  const std::size_t end_size = crlf ? 2 : 1;
  line = {text_.substr(position_, end - position_), text_.substr(end, end_size)};
  position_ = end + end_size;
  return true;
}

LineMeaning Meaning(std::string_view content) {
  const std::string_view text = Trimmed(content);
  // Tested before the "=", so "[a=b]" is a header named "a=b" and no key line; without a "]" the
  // name runs to the end of the line.
  if (text.starts_with('[')) {
    const auto close = text.find(']');
    const auto name = text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
    return {LineKind::Section, Trimmed(name), {}};
  }
  const auto equals = text.find('=');
  if (equals == std::string_view::npos) {
    return {};
  }
  // Only the first "=" splits, so "a=b=c" has the value "b=c".
  const std::string_view after_equals = text.substr(equals + 1);
  return {LineKind::Key, Trimmed(text.substr(0, equals)),
          Trimmed(after_equals.substr(0, after_equals.find('\0')))};
}

bool IsHeader(std::string_view content) {
  const auto first = content.find_first_not_of(kBlanks);
  return first != std::string_view::npos && content[first] == '[';
}

std::string_view Unquoted(std::string_view value) {
  // The length test leaves a lone quote, which is both first and last character, as it is.
  const bool quoted =
      value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
  return quoted ? value.substr(1, value.size() - 2) : value;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

std::size_t NameHash::operator()(std::string_view name) const {
  // FNV-1a over the folded bytes.
  std::size_t hash = 14695981039346656037ULL;
  for (const char c : name) {
    // Must fold as SameName does: names that compare equal have to hash alike, or an unordered
    // container would miss them.
    hash = (hash ^ static_cast<unsigned char>(FoldCase(c))) * 1099511628211ULL;
  }
  return hash;
}

std::string_view LineEndStyle(std::string_view text) {
  Line line;
  LineCursor cursor(text);
  while (cursor.Next(line)) {
    if (!line.end.empty()) {
      return line.end;
    }
  }
  return "\n";
}

}  // namespace platform::ini
