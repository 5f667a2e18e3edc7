#include "platform/inifile/IniReader.h"

#include <utility>

namespace platform {

namespace {

constexpr std::size_t kMaxValueLength = 2047;  // what a read through a 2048-character buffer keeps

}  // namespace

IniReader::IniReader(std::string text) : text_(std::make_unique<const std::string>(std::move(text))) {
  Index();
}

void IniReader::Index() {
  Keys* current = nullptr;  // where key lines go; none before the first section or in a repeat
  ini::Line line;
  ini::LineCursor cursor(*text_);
  while (cursor.Next(line)) {
    const ini::LineMeaning meaning = ini::Meaning(line.content);
    if (meaning.kind == ini::LineKind::Section) {
      const auto [entry, first] = sections_.try_emplace(meaning.name);
      current = first ? &entry->second : nullptr;
    } else if (meaning.kind == ini::LineKind::Key && current != nullptr) {
      current->try_emplace(meaning.name, ini::Unquoted(meaning.value));
    }
  }
}

std::optional<std::string> IniReader::Value(std::string_view section, std::string_view key) const {
  const auto keys = sections_.find(section);
  if (keys == sections_.end()) {
    return std::nullopt;
  }
  const auto value = keys->second.find(key);
  if (value == keys->second.end()) {
    return std::nullopt;
  }
  return std::string(value->second.substr(0, kMaxValueLength));
}

}  // namespace platform
