#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelloran {

// False also when suffixLength is not the length of suffix.
bool endsWith(std::string_view text, const char* suffix, std::size_t suffixLength);

// Encodes each unit by itself, so a surrogate pair becomes two sequences, as it does in JNI.
std::string wideToUtf8(std::u16string_view wide);

// Throws std::range_error for a malformed sequence or a value above U+10FFFF. Accepts the overlong
// forms and encoded surrogates that JNI's modified UTF-8 has.
std::u16string utf8ToWide(std::string_view utf8);

}  // namespace pelloran
