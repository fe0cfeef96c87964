/*
 * Converts between UTF-8 and UTF-16 and compares suffixes. Decoding takes one code point at a time
 * off the front of a view until it is empty, while encoding looks at one unit at a time and needs
 * no state.
 */
#include "jni/text.h"

#include <bit>
#include <stdexcept>

namespace pelloran {
namespace {

char continuationByte(unsigned bits) { return static_cast<char>(0x80U | (bits & 0x3FU)); }

// Removes one sequence from the front of a text that is not empty.
char32_t takeCodePoint(std::string_view& utf8) {
  const auto lead = static_cast<unsigned char>(utf8.front());
  // The leading one bits give the length: 0xE2 is 11100010, so three bytes. None means a single
  // ASCII byte, and exactly one marks a continuation byte, which cannot come first.
  const auto leadingOnes = static_cast<std::size_t>(std::countl_one(lead));
  const std::size_t length = leadingOnes == 0 ? 1 : leadingOnes;
  if (leadingOnes == 1 || length > 4 || length > utf8.size()) {
    throw std::range_error("Malformed UTF-8 sequence");
  }

  // Keeps the payload bits of the lead, then appends six from each further byte: E2 82 AC goes
  // from 0x2 to 0x82 to 0x20AC.
  char32_t codePoint = lead & (0x7FU >> leadingOnes);
  for (const char next : utf8.substr(1, length - 1)) {
    const auto byte = static_cast<unsigned char>(next);
    if (std::countl_one(byte) != 1) {
      throw std::range_error("Malformed UTF-8 sequence");
    }
    codePoint = (codePoint << 6U) | (byte & 0x3FU);
  }
  // Four bytes carry 21 bits, enough for values up to 0x1FFFFF.
  if (codePoint > 0x10FFFF) {
    throw std::range_error("UTF-8 value above U+10FFFF");
  }
  utf8.remove_prefix(length);
  return codePoint;
}

}  // namespace

bool endsWith(std::string_view text, const char* suffix, std::size_t suffixLength) {
  const std::string_view ending(suffix);
  return ending.size() == suffixLength && text.ends_with(ending);
}

std::string wideToUtf8(std::u16string_view wide) {
  std::string utf8;
  for (const unsigned unit : wide) {
    if (unit < 0x80) {
      utf8 += static_cast<char>(unit);
    } else if (unit < 0x800) {
      utf8 += {static_cast<char>(0xC0U | (unit >> 6U)), continuationByte(unit)};
    } else {
      utf8 += {static_cast<char>(0xE0U | (unit >> 12U)), continuationByte(unit >> 6U),
               continuationByte(unit)};
    }
  }
  return utf8;
}

std::u16string utf8ToWide(std::string_view utf8) {
  std::u16string wide;
  while (!utf8.empty()) {
    const char32_t codePoint = takeCodePoint(utf8);
    if (codePoint < 0x10000) {
      wide += static_cast<char16_t>(codePoint);
    } else {
      // The 20 bits left are split in two halves: U+1F600 leaves 0xF600 and becomes D83D DE00.
      const char32_t bits = codePoint - 0x10000;
      wide += {static_cast<char16_t>(0xD800U | (bits >> 10U)),
               static_cast<char16_t>(0xDC00U | (bits & 0x3FFU))};
    }
  }
  return wide;
}

}  // namespace pelloran
