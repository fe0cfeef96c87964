#pragma once

#include <string_view>

namespace pelloran {

// The C string in a buffer, without relying on its writer to have terminated it.
constexpr std::string_view upToNul(std::string_view buffer) {
  return buffer.substr(0, buffer.find('\0'));
}

}  // namespace pelloran
