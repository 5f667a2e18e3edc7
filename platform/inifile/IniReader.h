#pragma once
// An INI text read once and kept, answering lookups of values by section and key. For a
// section listed twice only the first is read; for a key listed twice in it, the first
// wins. Keys before the first section belong to none and are never found.
//
// Only the sections asked for are indexed, each at its first lookup, so a text full of
// other sections and keys costs a walk through it per section asked for and no memory. A
// section's index holds eight bytes a key: the hash of its name and where its line starts.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/inifile/IniSyntax.h"

namespace platform {

class IniReader {
 public:
  explicit IniReader(std::string text);

  // The value of key in section, quotes removed, whole; nothing when the section or the key
  // is missing. The view lasts as long as the reader.
  [[nodiscard]] std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;

 private:
  // A section's key lines, each as its name's hash in the high half and the offset of its
  // line in the text in the low half, sorted: the lines of one hash in the text's order.
  using KeyLines = std::vector<std::uint64_t>;
  // By the name as asked; nothing for a section the text does not have.
  using Sections = std::unordered_map<std::string, std::optional<KeyLines>, ini::NameHash, ini::NameEqual>;

  [[nodiscard]] std::optional<KeyLines> IndexSection(std::string_view section) const;
  [[nodiscard]] std::optional<std::string_view> FindKey(const KeyLines& lines, std::string_view key) const;

  // On the heap so that the views into it stay put when the reader moves.
  std::unique_ptr<const std::string> text_;
  mutable Sections sections_;  // filled as sections are asked for
};

}  // namespace platform
