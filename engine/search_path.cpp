#include "engine/search_path.h"

#include <windows.h>

#include <cstddef>
#include <vector>

#include "engine/up_to_nul.h"

namespace pelloran {
namespace {

constexpr DWORD environmentBufferSize = 32767;

// Visits every piece, empty ones included, so at least one.
template <typename Visitor>
void split(std::string_view text, char delimiter, Visitor visit) {
  for (auto end = text.find(delimiter); end != std::string_view::npos; end = text.find(delimiter)) {
    visit(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  visit(text);
}

// The second "*"-separated part, or the first if there is no other.
std::string_view offlineLocation(std::string_view element) {
  std::string_view location;
  std::size_t number = 0;
  split(element, '*', [&](std::string_view part) {
    if (number++ <= 1) {
      location = part;
    }
  });
  return location;
}

}  // namespace

std::string buildSearchPath(std::string_view searchPath) {
  std::vector<char> buffer(environmentBufferSize);
  std::string path;
  // A value that does not fit leaves the buffer's content undefined.
  if (GetEnvironmentVariableA("_NT_SYMBOL_PATH", buffer.data(), environmentBufferSize) <
      environmentBufferSize) {
    path = upToNul({buffer.data(), buffer.size()});
  }
  path.append(";").append(upToNul(searchPath));
  return path;
}

std::string filterOfflineSearchPath(std::string_view searchPath) {
  std::string path;
  split(searchPath, ';',
        [&](std::string_view element) { path.append(offlineLocation(element)).append(";"); });
  return path;
}

}  // namespace pelloran
