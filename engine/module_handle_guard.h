#pragma once

#include <windows.h>

namespace pelloran {

// Releases a module handle, which must not be null, at the end of its scope.
class ModuleHandleGuard {
 public:
  explicit ModuleHandleGuard(HMODULE module) noexcept : handle(module) {}
  ModuleHandleGuard(const ModuleHandleGuard&) = delete;
  ModuleHandleGuard& operator=(const ModuleHandleGuard&) = delete;

  ~ModuleHandleGuard() {
    try {
      FreeLibrary(handle);
    } catch (...) {  // NOLINT(bugprone-empty-catch): a failed release must not end the process.
    }
  }

 private:
  HMODULE handle;
};

}  // namespace pelloran
