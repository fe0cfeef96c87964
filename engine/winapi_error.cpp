#include "engine/winapi_error.h"

#include <utility>

namespace pelloran {

std::string winapiError(std::string message, DWORD code) noexcept {
  try {
    message += ", winapi error code: ";
    message += std::to_string(code);
  } catch (...) {  // NOLINT(bugprone-empty-catch): the message alone still says what failed.
  }
  return message;
}

std::string winapiError(std::string message) noexcept {
  return winapiError(std::move(message), GetLastError());
}

std::string describeCall(std::string_view function, std::string_view argument) {
  std::string text(function);
  text.append("('").append(argument).append("')");
  return text;
}

}  // namespace pelloran
