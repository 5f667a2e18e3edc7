#include "platform/inifile/IniFile.h"

#include <utility>

#include "platform/inifile/FileText.h"
#include "platform/inifile/IniEdit.h"
#include "platform/inifile/SafeFileReplace.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/StrToInt.h"

namespace platform {

TIniFile::TIniFile(std::string file_name) : file_name_(std::move(file_name)) {}

const IniReader& TIniFile::Reader() const {
  if (!reader_) {
    // A file that is missing or cannot be read has no values.
    reader_.emplace(ReadFileText(file_name_).text);
  }
  return *reader_;
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t default_value) const {
  const std::string value = Reader().Value(section, key).value_or("");
  const bool zero_x = value.size() > 2 && (value.starts_with("0x") || value.starts_with("0X"));
  return StrToIntDef(zero_x ? "$" + value.substr(2) : value, default_value);
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view default_value) const {
  return Reader().Value(section, key).value_or(std::string(default_value));
}

// The value goes into the file as it is on disk now. Should someone save the file between
// our read and our replace, the edit starts again from their version, so their change is
// kept; after a few such rounds the last one replaces the file regardless.
void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  constexpr int kRounds = 4;
  for (int round = 1;; ++round) {
    const FileVersion version = VersionOf(file_name_);
    const FileText current = ReadFileText(file_name_);
    if (current.state == FileText::State::Unreadable) {
      throw EIniFileException("Unable to write to " + file_name_);  // rather than lose what we cannot see
    }
    const std::string contents = WithIniValue(current.text, section, key, std::to_string(value));
    if (round == kRounds) {
      ReplaceFileContents(file_name_, contents);
      break;
    }
    if (ReplaceFileContentsIfUnchanged(file_name_, contents, version)) {
      break;
    }
  }
  reader_.reset();
}

}  // namespace platform
