#pragma once
// An INI text read once and kept, answering lookups of values by section and key. For a
// section listed twice only the first is read; for a key listed twice in it, the first
// wins. Keys before the first section belong to none and are never found.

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

  // The value of key in section, quotes removed, cut to its first 2047 characters;
  // nothing when the section or the key is missing.
  [[nodiscard]] std::optional<std::string> Value(std::string_view section, std::string_view key) const;

 private:
  using Keys = std::unordered_map<std::string_view, std::string_view, ini::NameHash, ini::NameEqual>;
  using Sections = std::unordered_map<std::string_view, Keys, ini::NameHash, ini::NameEqual>;

  void Index();

  // On the heap so that the views into it stay put when the reader moves.
  std::unique_ptr<const std::string> text_;
  Sections sections_;
};

}  // namespace platform
