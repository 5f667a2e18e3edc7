#pragma once
// TIniFile: the values of one INI file by section and key. The file is read once, at the
// first read; a write reads the file as it is on disk at that moment, changes the one
// value and replaces the file whole (see SafeFileReplace.h), so the reads after it see it.
//
// The file may be UTF-16 (little or big endian, with its byte-order mark or without, see
// EncodingOf), UTF-8, or 8-bit text in another character set (see EightBitCodeset),
// decided for the whole file; values are read as UTF-8 and written back in the file's own
// encoding. A file that is no text (see IsText) is read as it is, and written only where a
// value it has changes in place: no line is ever added to it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/inifile/IniReader.h"

namespace platform {

class TIniFile {
 public:
  explicit TIniFile(std::string file_name);

  [[nodiscard]] const std::string& FileName() const { return file_name_; }
  // Whether the file was there and read as text: false when it is missing or cannot be
  // read (not a regular file, no permission, too large), which reads as no values.
  [[nodiscard]] bool WasRead() const { return Read().was_read; }

  // The value converted by StrToIntDef, after a leading "0x" or "0X" of a value longer
  // than two characters has been turned into "$"; the default when missing.
  [[nodiscard]] std::int32_t ReadInteger(std::string_view section, std::string_view key,
                                         std::int32_t default_value) const;
  // At most 2047 characters of the value, in UTF-8; the default when missing.
  [[nodiscard]] std::string ReadString(std::string_view section, std::string_view key,
                                       std::string_view default_value) const;
  // Raises EIniFileException "Unable to write to <file name>" when the file cannot be
  // read or written; the file is then left as it was. Returns false, writing nothing, when
  // the file on disk is no text (see IsText) and lacks the key, where a line added would
  // only damage it, or would with the value in it be told another encoding (NUL bytes that
  // tell UTF-16 from 8-bit text only barely, which no saved text has).
  [[nodiscard]] bool WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

 private:
  // The file's text as the INI rules read it, and the character set of its values: UTF-8
  // when codeset is empty, in which case text_is_utf8 tells whether the whole text is
  // well-formed (a UTF-16 file's text may hold lone surrogates).
  struct Contents {
    IniReader reader;
    std::string codeset;
    bool text_is_utf8 = false;
    bool was_read = false;
  };

  const Contents& Read() const;

  std::string file_name_;
  mutable std::optional<Contents> contents_;  // the file as first read; dropped by a write
};

}  // namespace platform
