#include "platform/runtime/LetterCase.h"

#include <clocale>
#include <cwctype>
#include <optional>

namespace platform {

namespace {

struct Decoded {
  char32_t character;
  std::size_t length;
};

[[nodiscard]] bool IsContinuation(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }

// What a lead byte says of its sequence: its length, the bits of the character it holds,
// and the smallest character a sequence of that length may carry.
struct Sequence {
  std::size_t length;
  char32_t bits;
  char32_t smallest;
};

std::optional<Sequence> SequenceOf(unsigned char lead) {
  if (lead < 0x80U) {
    return Sequence{1, lead, 0};
  }
  if ((lead & 0xE0U) == 0xC0U) {
    return Sequence{2, lead & 0x1FU, 0x80};
  }
  if ((lead & 0xF0U) == 0xE0U) {
    return Sequence{3, lead & 0x0FU, 0x800};
  }
  if ((lead & 0xF8U) == 0xF0U) {
    return Sequence{4, lead & 0x07U, 0x10000};
  }
  return std::nullopt;  // a continuation byte, or one no sequence starts with
}

// The character at the start of `text` when it is a well-formed UTF-8 sequence: no
// overlong form, no surrogate, nothing past U+10FFFF.
std::optional<Decoded> DecodeFirst(std::string_view text) {
  if (text.empty()) {
    return std::nullopt;
  }
  const std::optional<Sequence> sequence = SequenceOf(static_cast<unsigned char>(text.front()));
  if (!sequence || text.size() < sequence->length) {
    return std::nullopt;
  }
  char32_t character = sequence->bits;
  for (std::size_t i = 1; i < sequence->length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!IsContinuation(byte)) {
      return std::nullopt;
    }
    character = (character << 6U) | (byte & 0x3FU);
  }
  const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
  if (character < sequence->smallest || character > 0x10FFFF || surrogate) {
    return std::nullopt;
  }
  return Decoded{character, sequence->length};
}

void AppendUtf8(char32_t character, std::string& out) {
  const auto byte = [](char32_t value) { return static_cast<char>(value); };
  if (character < 0x80) {
    out += byte(character);
  } else if (character < 0x800) {
    out += byte(0xC0U | (character >> 6U));
    out += byte(0x80U | (character & 0x3FU));
  } else if (character < 0x10000) {
    out += byte(0xE0U | (character >> 12U));
    out += byte(0x80U | ((character >> 6U) & 0x3FU));
    out += byte(0x80U | (character & 0x3FU));
  } else {
    out += byte(0xF0U | (character >> 18U));
    out += byte(0x80U | ((character >> 12U) & 0x3FU));
    out += byte(0x80U | ((character >> 6U) & 0x3FU));
    out += byte(0x80U | (character & 0x3FU));
  }
}

// The case mapping of the C library's UTF-8 locale, which covers Unicode whatever locale the
// program runs in (the C locale's covers ASCII only). Where that locale cannot be opened
// (a LOCPATH without it), the program's own locale maps what it knows.
class CaseMapping {
 public:
  CaseMapping() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)) {
    if (locale_ == nullptr) {
      locale_ = duplocale(LC_GLOBAL_LOCALE);
    }
  }
  ~CaseMapping() {
    if (locale_ != nullptr) {
      freelocale(locale_);
    }
  }
  CaseMapping(const CaseMapping&) = delete;
  CaseMapping& operator=(const CaseMapping&) = delete;
  CaseMapping(CaseMapping&&) = delete;
  CaseMapping& operator=(CaseMapping&&) = delete;

  [[nodiscard]] char32_t Lower(char32_t character) const {
    if (locale_ == nullptr) {
      return character >= U'A' && character <= U'Z' ? character - U'A' + U'a' : character;
    }
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(character), locale_));
  }

 private:
  locale_t locale_;
};

}  // namespace

std::string LowerCase(std::string_view text) {
  const CaseMapping mapping;
  std::string lowered;
  lowered.reserve(text.size());
  while (!text.empty()) {
    const std::optional<Decoded> decoded = DecodeFirst(text);
    if (decoded) {
      AppendUtf8(mapping.Lower(decoded->character), lowered);
    } else {
      lowered += text.front();
    }
    text.remove_prefix(decoded ? decoded->length : 1);
  }
  return lowered;
}

std::size_t FirstCharacterLength(std::string_view text) {
  if (text.empty()) {
    return 0;
  }
  const std::optional<Decoded> decoded = DecodeFirst(text);
  return decoded ? decoded->length : 1;
}

}  // namespace platform
