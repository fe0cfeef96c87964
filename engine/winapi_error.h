#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace pelloran {

// Appends ", winapi error code: " and the code in decimal, or as much of that as memory allows.
std::string winapiError(std::string message, DWORD code) noexcept;

// The same, with the calling thread's last-error code.
std::string winapiError(std::string message) noexcept;

// Names a call in an error text: function('argument').
std::string describeCall(std::string_view function, std::string_view argument);

}  // namespace pelloran
