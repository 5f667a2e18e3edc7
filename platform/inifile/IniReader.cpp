#include "platform/inifile/IniReader.h"

#include <utility>

namespace platform {

IniReader::IniReader(std::string text) : text_(std::make_unique<const std::string>(std::move(text))) {}

// The keys of the first section of that name: a walk to its header, then through its key
// lines up to the next header.
std::optional<IniReader::Keys> IniReader::IndexSection(std::string_view section) const {
  std::optional<Keys> keys;
  ini::Line line;
  ini::LineCursor cursor(*text_);
  while (cursor.Next(line)) {
    const ini::LineMeaning meaning = ini::Meaning(line.content);
    if (meaning.kind == ini::LineKind::Section) {
      if (keys) {
        break;
      }
      if (ini::SameName(meaning.name, section)) {
        keys.emplace();
      }
    } else if (meaning.kind == ini::LineKind::Key && keys) {
      keys->try_emplace(meaning.name, ini::Unquoted(meaning.value));
    }
  }
  return keys;
}

std::optional<std::string_view> IniReader::Value(std::string_view section, std::string_view key) const {
  auto entry = sections_.find(section);
  if (entry == sections_.end()) {
    entry = sections_.emplace(std::string(section), IndexSection(section)).first;
  }
  const std::optional<Keys>& keys = entry->second;
  if (!keys) {
    return std::nullopt;
  }
  const auto value = keys->find(key);
  if (value == keys->end()) {
    return std::nullopt;
  }
  return value->second;
}

}  // namespace platform
