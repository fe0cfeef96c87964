#pragma once

#include <string>
#include <string_view>

namespace pelloran {

// The value of _NT_SYMBOL_PATH, then ";", then searchPath up to its first NUL. A variable that is
// not set, or is longer than Windows allows, counts as empty.
std::string buildSearchPath(std::string_view searchPath);

// Reduces each element to one plain location, ended by ";": "srv*cache*server" becomes "cache;".
std::string filterOfflineSearchPath(std::string_view searchPath);

}  // namespace pelloran
