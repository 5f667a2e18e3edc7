#pragma once
// An INI text read once and kept, answering lookups of values by section and key. For a
// section listed twice only the first is read; for a key listed twice in it, the first
// wins. Keys before the first section belong to none and are never found.
//
// Only the sections asked for are indexed, each at its first lookup, so a text full of
// other sections and keys costs one pass per section asked for and no memory for them.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/inifile/IniSyntax.h"

namespace platform {

class IniReader {
 public:
  explicit IniReader(std::string text);

  // The value of key in section, quotes removed, whole; nothing when the section or the key
  // is missing. The view lasts as long as the reader.
  [[nodiscard]] std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;

 private:
  using Keys = std::unordered_map<std::string_view, std::string_view, ini::NameHash, ini::NameEqual>;
  // By the name as asked; nothing for a section the text does not have.
  using Sections = std::unordered_map<std::string, std::optional<Keys>, ini::NameHash, ini::NameEqual>;

  [[nodiscard]] std::optional<Keys> IndexSection(std::string_view section) const;

  // On the heap so that the views into it stay put when the reader moves.
  std::unique_ptr<const std::string> text_;
  mutable Sections sections_;  // filled as sections are asked for
};

}  // namespace platform
