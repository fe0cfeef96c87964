#pragma once

#include <cstdint>
#include <string_view>

namespace pelloran {

// Reads white space, an optional sign, an optional "0x" and at least one hexadecimal digit, and
// ignores the rest. Unlike strtol, it does not take a bare "0x" for zero. Throws InvalidRequest if
// there is no digit or the value is not a signed 32-bit number.
std::int32_t parseHexOffset(std::string_view text);

}  // namespace pelloran
