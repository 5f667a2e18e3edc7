#include "platform/runtime/LocaleText.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <iterator>
#include <vector>

namespace platform {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

class Converter {
 public:
  explicit Converter(const char* codeset) : descriptor_(iconv_open("UTF-8", codeset)) {}
  ~Converter() {
    if (Usable()) {
      iconv_close(descriptor_);
    }
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  Converter(Converter&&) = delete;
  Converter& operator=(Converter&&) = delete;

  [[nodiscard]] bool Usable() const { return descriptor_ != Failed(); }

  std::string Convert(std::string_view text) {
    std::vector<char> input(text.begin(), text.end());  // iconv wants a non-const source
    char* in = input.data();
    std::size_t in_left = input.size();
    std::string utf8;
    utf8.reserve(text.size() + text.size() / 2);
    while (!ConvertRun(in, in_left, utf8)) {
      // The byte at the front does not convert, alone or as the start of a sequence.
      utf8 += kReplacement;
      in = std::next(in);
      --in_left;
      iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);  // back to the initial shift state
    }
    return utf8;
  }

 private:
  // iconv_open reports failure as (iconv_t)-1.
  static iconv_t Failed() { return reinterpret_cast<iconv_t>(-1); }  // NOLINT(performance-no-int-to-ptr)

  // Converts from `in` into `utf8` until the end or a byte that does not convert; true
  // when everything was converted.
  bool ConvertRun(char*& in, std::size_t& in_left, std::string& utf8) {
    std::array<char, 4096> chunk{};
    while (in_left > 0) {
      char* out = chunk.data();
      std::size_t out_left = chunk.size();
      const auto converted = iconv(descriptor_, &in, &in_left, &out, &out_left);
      utf8.append(chunk.data(), chunk.size() - out_left);
      if (converted == static_cast<std::size_t>(-1) && errno != E2BIG) {
        return false;  // EILSEQ or EINVAL: a byte that does not convert, or a cut-off sequence
      }
    }
    return true;
  }

  iconv_t descriptor_;
};

std::string AsciiOnly(std::string_view text) {
  std::string utf8;
  for (const char byte : text) {
    if (static_cast<unsigned char>(byte) < 0x80) {
      utf8 += byte;
    } else {
      utf8 += kReplacement;
    }
  }
  return utf8;
}

// A character set's name as the C library spells it in any of its aliases' forms: upper
// case, without dashes and underscores.
std::string Folded(std::string_view codeset) {
  std::string folded;
  for (const char c : codeset) {
    if (c != '-' && c != '_') {
      folded += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  return folded;
}

// UTF-8, or 7-bit ASCII under one of its names (glibc's C locale says "ANSI_X3.4-1968").
bool IsUtf8OrAscii(std::string_view codeset) {
  constexpr std::array<std::string_view, 7> kNames = {"UTF8",    "ANSIX3.41968", "ANSIX3.41986", "ASCII",
                                                      "USASCII", "ISO646US",     "646"};
  return std::ranges::find(kNames, Folded(codeset)) != kNames.end();
}

}  // namespace

std::string ToUtf8(std::string_view text, const char* codeset) {
  Converter converter(codeset);
  return converter.Usable() ? converter.Convert(text) : AsciiOnly(text);
}

std::string EightBitCodeset() {
  const std::string locale_codeset = nl_langinfo(CODESET);
  return IsUtf8OrAscii(locale_codeset) ? "CP1250" : locale_codeset;
}

}  // namespace platform
