#include "platform/inifile/IniReader.h"

#include <algorithm>
#include <utility>

#include "platform/inifile/FileText.h"

namespace platform {

namespace {

constexpr unsigned kOffsetBits = 32;
constexpr std::uint64_t kOffsetMask = (std::uint64_t{1} << kOffsetBits) - 1;
// The longest text: the largest file, in UTF-16, where two bytes may become three in UTF-8.
static_assert(kMaxTextFileSize / 2 * 3 <= kOffsetMask, "an offset into a text must fit its 32 bits");

std::uint64_t HashOf(std::string_view name) { return static_cast<std::uint32_t>(ini::NameHash{}(name)); }

// Where the first section of that name has its first line after the header; nothing
// when there is no such section. Also counts the key lines up to the next header.
struct SectionPlace {
  std::size_t body = 0;
  std::size_t keys = 0;
};

std::optional<SectionPlace> FindSection(std::string_view text, std::string_view section) {
  std::optional<SectionPlace> place;
  ini::Line line;
  ini::LineCursor cursor(text);
  while (cursor.Next(line)) {
    if (ini::IsHeader(line.content)) {
      if (place) {
        break;
      }
      if (ini::SameName(ini::Meaning(line.content).name, section)) {
        place = SectionPlace{cursor.Position(), 0};
      }
    } else if (place && ini::Meaning(line.content).kind == ini::LineKind::Key) {
      ++place->keys;
    }
  }
  return place;
}

// The content of the line that starts at offset. The line end is looked for a stretch at
// a time, so a long line costs what its length does and a short one no more.
std::string_view LineAt(std::string_view text, std::size_t offset) {
  constexpr std::size_t kStretch = 256;
  for (std::size_t from = offset; from < text.size(); from += kStretch) {
    const std::string_view stretch = text.substr(from, kStretch);
    const std::size_t end = std::min(stretch.find('\r'), stretch.find('\n'));
    if (end != std::string_view::npos) {
      return text.substr(offset, from + end - offset);
    }
  }
  return text.substr(offset);
}

}  // namespace

IniReader::IniReader(std::string text) : text_(std::make_unique<const std::string>(std::move(text))) {}

// One walk to the section's header and through it to count its keys, one through it to
// note them: the index takes no more memory than it keeps.
std::optional<IniReader::KeyLines> IniReader::IndexSection(std::string_view section) const {
  const std::string_view text = *text_;
  const std::optional<SectionPlace> place = FindSection(text, section);
  if (!place) {
    return std::nullopt;
  }
  KeyLines lines;
  lines.reserve(place->keys);
  ini::Line line;
  ini::LineCursor cursor(text, place->body);
  while (lines.size() < place->keys && cursor.Next(line)) {
    const ini::LineMeaning meaning = ini::Meaning(line.content);
    if (meaning.kind == ini::LineKind::Key) {
      const auto offset = static_cast<std::uint64_t>(line.content.data() - text.data());
      lines.push_back((HashOf(meaning.name) << kOffsetBits) | offset);
    }
  }
  std::ranges::sort(lines);
  return lines;
}

std::optional<std::string_view> IniReader::FindKey(const KeyLines& lines, std::string_view key) const {
  const std::uint64_t hash = HashOf(key);
  for (auto entry = std::ranges::lower_bound(lines, hash << kOffsetBits);
       entry != lines.end() && (*entry >> kOffsetBits) == hash; ++entry) {
    const ini::LineMeaning meaning = ini::Meaning(LineAt(*text_, *entry & kOffsetMask));
    if (ini::SameName(meaning.name, key)) {
      return ini::Unquoted(meaning.value);
    }
  }
  return std::nullopt;
}

std::optional<std::string_view> IniReader::Value(std::string_view section, std::string_view key) const {
  auto entry = sections_.find(section);
  if (entry == sections_.end()) {
    entry = sections_.emplace(std::string(section), IndexSection(section)).first;
  }
  if (!entry->second) {
    return std::nullopt;
  }
  return FindKey(*entry->second, key);
}

}  // namespace platform
