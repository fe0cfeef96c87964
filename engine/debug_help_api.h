#pragma once

#include <windows.h>

#include <dbghelp.h>

#include "engine/result.h"

// The DbgHelp functions that a DLL must export, in the order in which they are bound.
#define PELLORAN_DEBUG_HELP_FUNCTIONS(X) \
  X(SymCleanup)                          \
  X(SymRegisterCallback64)               \
  X(SymInitialize)                       \
  X(SymGetOptions)                       \
  X(SymSetOptions)                       \
  X(SymUnloadModule64)                   \
  X(SymLoadModuleEx)                     \
  X(SymFromAddr)                         \
  X(SymGetModuleInfo64)                  \
  X(ImageNtHeader)

namespace pelloran {

// The only way into DbgHelp, which is chosen by the caller at run time and so cannot be linked.
// The entries may be called from a successful loadDebugHelpFunctions until that DLL is released.
struct DebugHelpApi {
// NOLINTBEGIN(bugprone-macro-parentheses, readability-identifier-naming): DbgHelp's own names.
#define PELLORAN_DECLARE_ENTRY(name) static inline decltype(&::name) name = nullptr;
  PELLORAN_DEBUG_HELP_FUNCTIONS(PELLORAN_DECLARE_ENTRY)
#undef PELLORAN_DECLARE_ENTRY
  // NOLINTEND(bugprone-macro-parentheses, readability-identifier-naming)
};

// Binds DebugHelpApi to the DLL. Stops at the first function that is missing, and names it.
Result<void> loadDebugHelpFunctions(HMODULE library);

}  // namespace pelloran
