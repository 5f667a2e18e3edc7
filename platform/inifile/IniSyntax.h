#pragma once
// The shape of an INI text, shared by the reader and the editor: lines ended by CRLF, LF
// or CR; a header line "[name]" (anything after the "]" ignored); a key line "name=value";
// every other line ignored. Names match without regard to ASCII letter case, blanks
// (spaces and tabs) around names and values do not count, and there are no inline comments.

#include <cstddef>
#include <string_view>

namespace platform::ini {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// One line of the text: its content and the line end after it (empty on a last line
// that has none). Both view the text the line was taken from.
struct Line {
  std::string_view content;
  std::string_view end;
};

// Walks the lines of a text from the first; a byte-order mark at the start is left out
// of the first line. The next CR and the next LF are each looked for once and kept, so a
// walk reads the text only once whatever its line ends.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : LineCursor(text, 0) {}
  // Walks on from `from`, the start of a line of the text; the mark is left out only at 0.
  LineCursor(std::string_view text, std::size_t from);
  // Takes the next line; false when the text is used up.
  bool Next(Line& line);
  // Where the next line starts.
  [[nodiscard]] std::size_t Position() const { return position_; }

 private:
  // The next c at or after the position, found again only once the kept one is passed.
  std::size_t Upcoming(char c, std::size_t& kept);

  std::string_view text_;
  std::size_t position_ = 0;
  std::size_t next_cr_;
  std::size_t next_lf_;
};

enum class LineKind { Other, Section, Key };

// What a line says: for a header, the section's name; for a key line, the key's name and
// its value with the blanks around it dropped (quotes, if any, still on). A value ends at
// its first NUL byte, as the values of the Windows service, C strings, did.
struct LineMeaning {
  LineKind kind = LineKind::Other;
  std::string_view name;
  std::string_view value;
};

[[nodiscard]] LineMeaning Meaning(std::string_view content);

// Whether Meaning would find a header in the line, without looking further into it.
[[nodiscard]] bool IsHeader(std::string_view content);

// A value that starts and ends with the same quote character (" or ') loses both.
[[nodiscard]] std::string_view Unquoted(std::string_view value);

[[nodiscard]] bool SameName(std::string_view a, std::string_view b);

// Hash and equality of names for unordered containers, both blind to ASCII letter case.
struct NameHash {
  using is_transparent = void;  // looks up string keys by views
  [[nodiscard]] std::size_t operator()(std::string_view name) const;
};
struct NameEqual {
  using is_transparent = void;
  [[nodiscard]] bool operator()(std::string_view a, std::string_view b) const { return SameName(a, b); }
};

// The first line end in the text, or LF when it has none.
[[nodiscard]] std::string_view LineEndStyle(std::string_view text);

}  // namespace platform::ini
