#include "engine/event_log.h"

#include <windows.h>

#include <dbghelp.h>

#include <sstream>

namespace pelloran {

BOOL CALLBACK onSymbolEvent(HANDLE /*process*/, ULONG actionCode, ULONG64 callbackData,
                            ULONG64 userContext) noexcept {
  if (actionCode != CBA_EVENT) {
    return FALSE;
  }
  const auto& event = *reinterpret_cast<const IMAGEHLP_CBA_EVENT*>(callbackData);
  auto& log = *reinterpret_cast<std::ostringstream*>(userContext);
  // A stream turns exceptions into its badbit, so none unwinds through DbgHelp.
  log << (event.desc != nullptr ? event.desc : "") << ", code: " << event.code << '\n';
  return TRUE;
}

}  // namespace pelloran
