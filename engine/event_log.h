#pragma once

#include <windows.h>

namespace pelloran {

// DbgHelp's callback. Writes one line for each CBA_EVENT to the std::ostringstream whose address is
// userContext, and declines every other action. If memory runs out, the stream is left bad().
BOOL CALLBACK onSymbolEvent(HANDLE process, ULONG actionCode, ULONG64 callbackData,
                            ULONG64 userContext) noexcept;

}  // namespace pelloran
