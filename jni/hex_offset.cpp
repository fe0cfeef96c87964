/*
 * Parses one offset from the front of a view that shrinks as white space, sign and prefix are
 * taken off, while the untouched text is kept for the error messages.
 */
#include "jni/hex_offset.h"

#include <charconv>
#include <string>
#include <system_error>
#include <utility>

#include "jni/invalid_request.h"

namespace pelloran {

std::int32_t parseHexOffset(std::string_view text) {
  std::string_view rest = text;
  if (const auto start = rest.find_first_not_of(" \t\n\v\f\r"); start != std::string_view::npos) {
    rest.remove_prefix(start);
  }
  const bool negative = rest.starts_with('-');
  if (negative || rest.starts_with('+')) {
    rest.remove_prefix(1);
  }
  if (rest.starts_with("0x") || rest.starts_with("0X")) {
    rest.remove_prefix(2);
  }

  // Unsigned, so that from_chars takes no second sign.
  std::uint32_t magnitude = 0;
  const std::errc status =
      std::from_chars(rest.data(), rest.data() + rest.size(), magnitude, 16).ec;
  if (status == std::errc::invalid_argument) {
    throw InvalidRequest("Invalid offset '" + std::string(text) + "'");
  }
  // Widened before the sign is applied: "-80000000" gives -2147483648, which fits, and "80000000"
  // gives 2147483648, which does not.
  const std::int64_t value = negative ? -std::int64_t{magnitude} : magnitude;
  // On overflow from_chars leaves magnitude at 0, so without the status "100000000" would pass as
  // zero.
  if (status == std::errc::result_out_of_range || !std::in_range<std::int32_t>(value)) {
    throw InvalidRequest("Offset out of range '" + std::string(text) + "'");
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace pelloran
