/*
 * Tells 8-bit text from UTF-16 by its leading mark or its NUL bytes, and converts between UTF-16
 * and UTF-8. UTF-8 is read through SequenceAt, which takes one sequence and says how far to move
 * on; its callers differ in whether they let surrogates through. The conversions let them through,
 * so an unpaired UTF-16 surrogate survives the way to UTF-8 and back, while the UTF-8 check
 * refuses them. Nothing here keeps state between calls.
 */
#include "platform/inifile/TextEncoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsLeadSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsTrailSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Needs at + 1 inside bytes. The casts to unsigned char keep a byte of 0x80 or more from being
// sign-extended into the upper bits.
char32_t UnitAt(std::string_view bytes, std::size_t at, TextEncoding order) {
  const auto first = static_cast<unsigned char>(bytes[at]);
  const auto second = static_cast<unsigned char>(bytes[at + 1]);
  return order == TextEncoding::Utf16Le ? (char32_t{second} << 8U) | first : (char32_t{first} << 8U) | second;
}

// Takes a unit up to 0xFFFF; anything above must already be split into a surrogate pair.
void AppendUnit(std::string& bytes, char32_t unit, TextEncoding order) {
  const auto high = static_cast<char>(unit >> 8U);
  const auto low = static_cast<char>(unit & 0xFFU);
  if (order == TextEncoding::Utf16Le) {
    bytes.append({low, high});
  } else {
    bytes.append({high, low});
  }
}

// Puts six bits in each continuation byte and the rest in the lead: U+00E9 gives 0xC3 0xA9.
// Surrogates are not refused but written in three bytes, which SequenceAt reads back when allowed
// to.
void AppendUtf8(std::string& text, char32_t code) {
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text.append({static_cast<char>(0xC0 | (code >> 6U)), static_cast<char>(0x80 | (code & 0x3FU))});
  } else if (code < 0x10000) {
    text.append({static_cast<char>(0xE0 | (code >> 12U)), static_cast<char>(0x80 | ((code >> 6U) & 0x3FU)),
                 static_cast<char>(0x80 | (code & 0x3FU))});
  } else {
    text.append({static_cast<char>(0xF0 | (code >> 18U)), static_cast<char>(0x80 | ((code >> 12U) & 0x3FU)),
                 static_cast<char>(0x80 | ((code >> 6U) & 0x3FU)), static_cast<char>(0x80 | (code & 0x3FU))});
  }
}

// One UTF-8 sequence at the front of the text: its code point and its length. Surrogates'
// three-byte forms are taken when allow_surrogates; anything else malformed is one byte long
// and has no code point.
struct Sequence {
  // The defaults are the answer for a malformed byte: Utf16FromUtf8 appends the code without
  // testing valid, and a size of 1 keeps every loop moving.
  char32_t code = kReplacement;
  std::size_t size = 1;
  bool valid = false;
};

// How many bytes a sequence with this first byte has, the bits of its code point the byte
// carries and the lowest code point that needs that many bytes; nothing for a byte that
// starts no sequence.
struct Lead {
  std::size_t size;
  char32_t bits;
  char32_t lowest;
};

// 0xC0 and 0xC1 are left out because they could only start overlong forms, and 0xF5 upwards
// because they would pass U+10FFFF. ASCII is handled before this is called.
std::optional<Lead> LeadOf(unsigned char byte) {
  if (byte >= 0xC2 && byte <= 0xDF) {
    return Lead{2, byte & 0x1FU, 0x80};
  }
  if (byte >= 0xE0 && byte <= 0xEF) {
    return Lead{3, byte & 0x0FU, 0x800};
  }
  if (byte >= 0xF0 && byte <= 0xF4) {
    return Lead{4, byte & 0x07U, 0x10000};
  }
  return std::nullopt;
}

Sequence SequenceAt(std::string_view text, std::size_t at, bool allow_surrogates) {
  const auto first = static_cast<unsigned char>(text[at]);
  if (first < 0x80) {
    return {first, 1, true};
  }
  const std::optional<Lead> lead = LeadOf(first);
  if (!lead) {
    return {};
  }
  const std::size_t size = lead->size;
  char32_t code = lead->bits;
  // A sequence cut short by the end of the text fails here, before its missing bytes are read.
  if (at + size > text.size()) {
    return {};
  }
  for (std::size_t i = 1; i < size; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0U) != 0x80) {
      return {};
    }
    code = (code << 6U) | (next & 0x3FU);
  }
  const bool surrogate = IsLeadSurrogate(code) || IsTrailSurrogate(code);
  // The lead byte alone cannot rule these out: 0xE0 0x80 0x80 decodes to 0, below 0x800, and 0xF4
  // 0x90 0x80 0x80 to 0x110000.
  if (code < lead->lowest || code > 0x10FFFF || (surrogate && !allow_surrogates)) {
    return {};
  }
  return {code, size, true};
}

// Reads exactly eight bytes, so the caller must have checked that many remain. memcpy allows any
// alignment, and byte order is irrelevant as the mask tests the top bit of each byte.
bool AllAscii(const char* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return (word & 0x8080808080808080ULL) == 0;
}

// UTF-16 without a mark, by its NULs; a file with no NUL at all is 8-bit at once.
TextEncoding UnmarkedEncodingOf(std::string_view bytes) {
  if (bytes.find('\0') == std::string_view::npos) {
    return TextEncoding::EightBit;
  }
  const std::size_t units = bytes.size() / 2;
  std::size_t nul_first = 0;
  std::size_t nul_second = 0;
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
    const bool first = bytes[at] == '\0';
    const bool second = bytes[at + 1] == '\0';
    // A pair of two NULs counts for neither order, so at most one count can exceed half the units.
    // "a=1" in little-endian order has three units and nul_second 3; 6 > 3 makes it Utf16Le.
    nul_first += first && !second ? 1 : 0;
    nul_second += second && !first ? 1 : 0;
  }
  if (2 * nul_first > units) {
    return TextEncoding::Utf16Be;
  }
  return 2 * nul_second > units ? TextEncoding::Utf16Le : TextEncoding::EightBit;
}

// True for 0x01 to 0x08, 0x0E to 0x1F except Ctrl+Z. NUL is let through, so a few stray ones do
// not stop 8-bit bytes from being text.
bool IsControlNoTextHas(char c) {
  constexpr unsigned char kSubstitute = 0x1A;  // Ctrl+Z
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 && byte != 0 && (byte < '\t' || byte > '\r') && byte != kSubstitute;
}

}  // namespace

// A mark decides before any NUL is counted. A UTF-8 mark is not looked for.
TextEncoding EncodingOf(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) {
    return TextEncoding::Utf16Le;
  }
  if (bytes.starts_with("\xFE\xFF")) {
    return TextEncoding::Utf16Be;
  }
  return UnmarkedEncodingOf(bytes);
}

bool IsText(std::string_view bytes) {
  return EncodingOf(bytes) != TextEncoding::EightBit || std::ranges::none_of(bytes, IsControlNoTextHas);
}

// A leading mark is not skipped but converted like any other unit, and an odd last byte is
// dropped.
std::string Utf8FromUtf16(std::string_view bytes, TextEncoding order) {
  std::string text;
  text.reserve(bytes.size() / 2);
  const std::size_t units = bytes.size() / 2;
  for (std::size_t i = 0; i < units; ++i) {
    const char32_t unit = UnitAt(bytes, 2 * i, order);
    if (IsLeadSurrogate(unit) && i + 1 < units) {
      const char32_t next = UnitAt(bytes, 2 * (i + 1), order);
      if (IsTrailSurrogate(next)) {
        // Each half carries ten bits: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10U) + (next - 0xDC00));
        ++i;
        continue;
      }
    }
    AppendUtf8(text, unit);
  }
  return text;
}

std::string Utf16FromUtf8(std::string_view text, TextEncoding order) {
  std::string bytes;
  // Enough for any input: one to three bytes become one unit of two bytes, and four become two
  // units.
  bytes.reserve(text.size() * 2);
  for (std::size_t at = 0; at < text.size();) {
    const Sequence sequence = SequenceAt(text, at, true);
    at += sequence.size;
    if (sequence.code >= 0x10000) {
      const char32_t above = sequence.code - 0x10000;
      AppendUnit(bytes, 0xD800 + (above >> 10U), order);
      AppendUnit(bytes, 0xDC00 + (above & 0x3FFU), order);
    } else {
      AppendUnit(bytes, sequence.code, order);
    }
  }
  return bytes;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    // Eight ASCII bytes are eight whole sequences, so the skip still ends on a sequence boundary.
    if (at + 8 <= text.size() && AllAscii(text.data() + at)) {
      at += 8;
      continue;
    }
    const Sequence sequence = SequenceAt(text, at, false);
    if (!sequence.valid) {
      return false;
    }
    at += sequence.size;
  }
  return true;
}

// The result points into the caller's text and never cuts a well-formed sequence. A malformed byte
// counts as one code point.
std::string_view FirstCodePoints(std::string_view utf8, std::size_t count) {
  if (utf8.size() <= count) {
    return utf8;  // no more code points than bytes
  }
  std::size_t at = 0;
  std::size_t taken = 0;
  while (taken < count && at < utf8.size()) {
    // The skip needs room for eight more code points as well as eight more bytes, or it would take
    // more than count.
    if (taken + 8 <= count && at + 8 <= utf8.size() && AllAscii(utf8.data() + at)) {
      at += 8;
      taken += 8;
    } else {
      at += SequenceAt(utf8, at, true).size;
      ++taken;
    }
  }
  return utf8.substr(0, at);
}

}  // namespace platform
