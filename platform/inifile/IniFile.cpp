#include "platform/inifile/IniFile.h"

#include <algorithm>
#include <utility>

#include "platform/inifile/FileText.h"
#include "platform/inifile/IniEdit.h"
#include "platform/inifile/SafeFileReplace.h"
#include "platform/inifile/TextEncoding.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/LocaleText.h"
#include "platform/runtime/StrToInt.h"

namespace platform {

namespace {

constexpr std::size_t kMaxValueLength = 2047;  // what a read through a 2048-character buffer keeps
constexpr std::size_t kMaxUtf8CharacterSize = 4;

// Text that reads the same in every character set a list may be in.
bool IsAscii(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether the edit added a line (a missing key or section) rather than changing a value in
// place: the value written is a number, which holds no line end.
bool AddsLines(std::string_view before, std::string_view after) {
  const auto line_ends = [](std::string_view bytes) {
    return std::ranges::count_if(bytes, [](char c) { return c == '\n' || c == '\r'; });
  };
  return line_ends(after) != line_ends(before);
}

}  // namespace

TIniFile::TIniFile(std::string file_name) : file_name_(std::move(file_name)) {}

const TIniFile::Contents& TIniFile::Read() const {
  if (!contents_) {
    // A file that is missing or cannot be read has no values.
    FileText file = ReadFileText(file_name_);
    const bool was_read = file.state == FileText::State::Read;
    std::string bytes = std::move(file.text);
    const TextEncoding encoding = EncodingOf(bytes);
    if (encoding != TextEncoding::EightBit) {
      std::string text = Utf8FromUtf16(bytes, encoding);
      bytes = {};  // the file's bytes go before the reader keeps the text
      const bool valid = IsUtf8(text);
      contents_.emplace(Contents{IniReader(std::move(text)), "", valid, was_read});
    } else if (IsUtf8(bytes)) {
      contents_.emplace(Contents{IniReader(std::move(bytes)), "", true, was_read});
    } else {
      contents_.emplace(Contents{IniReader(std::move(bytes)), EightBitCodeset(), false, was_read});
    }
  }
  return *contents_;
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t default_value) const {
  const std::string value(Read().reader.Value(section, key).value_or("").substr(0, kMaxValueLength));
  const bool zero_x = value.size() > 2 && (value.starts_with("0x") || value.starts_with("0X"));
  return StrToIntDef(zero_x ? "$" + value.substr(2) : value, default_value);
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view default_value) const {
  const Contents& contents = Read();
  const std::optional<std::string_view> value = contents.reader.Value(section, key);
  if (!value) {
    return std::string(default_value);
  }
  if (!contents.codeset.empty()) {
    const std::string_view kept = value->substr(0, kMaxValueLength);
    return IsAscii(kept) ? std::string(kept) : ToUtf8(kept, contents.codeset.c_str());
  }
  // Enough bytes for the characters kept, each of which UTF-8 may spell in up to four. A
  // sequence cut at the end lies past them.
  const std::string_view bytes = value->substr(0, kMaxValueLength * kMaxUtf8CharacterSize);
  if (contents.text_is_utf8) {
    return std::string(FirstCodePoints(bytes, kMaxValueLength));
  }
  return std::string(FirstCodePoints(ToUtf8(bytes, "UTF-8"), kMaxValueLength));
}

// The value goes into the file as it is on disk now. Should someone save the file between
// our read and our replace, the edit starts again from their version, so their change is
// kept; after a few such rounds the last one replaces the file regardless.
bool TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  constexpr int kRounds = 4;
  for (int round = 1;; ++round) {
    const FileVersion version = VersionOf(file_name_);
    const FileText current = ReadFileText(file_name_);
    if (current.state == FileText::State::Unreadable) {
      throw EIniFileException("Unable to write to " + file_name_);  // rather than lose what we cannot see
    }
    const std::string contents = WithIniValueInFile(current.text, section, key, std::to_string(value));
    if (!IsText(current.text) && AddsLines(current.text, contents)) {
      return false;  // lines of text would only damage it; a value it has may change
    }
    if (EncodingOf(contents) != EncodingOf(current.text)) {
      return false;  // the file would read as other text from then on
    }
    if (round == kRounds) {
      ReplaceFileContents(file_name_, contents);
      break;
    }
    if (ReplaceFileContentsIfUnchanged(file_name_, contents, version)) {
      break;
    }
  }
  contents_.reset();
  return true;
}

}  // namespace platform
