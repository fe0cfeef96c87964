// DbgHelp as script.h describes it. ImageNtHeader belongs with the loader, and is not here.

#include <windows.h>

#include <dbghelp.h>

#include <algorithm>
#include <cstddef>

#include "tests/support/script.h"

using namespace pelloran::test;

namespace {

// A successfully loaded module, covering base up to but not including base + size. SymFromAddr
// searches these in load order and stops at the first that holds the address.
struct Module {
  std::string path;
  DWORD64 base;
  DWORD size;
};

// What SymInitialize, SymRegisterCallback64 and SymLoadModuleEx leave behind. SymCleanup replaces
// it with a fresh one, so open, callback and modules go together.
struct Session {
  bool open = false;
  PSYMBOL_REGISTERED_CALLBACK64 callback = nullptr;
  ULONG64 context = 0;
  std::vector<Module> modules;
};

// Never destroyed, like the script: the engine's destructor may call in while the process ends.
Session& session() {
  static auto* const instance = new Session;
  return *instance;
}

// The callback is the library's code, so it runs on the meter that the library's call came in on.
void sendEvent(const ScriptedCall& call, HANDLE process, std::string description, DWORD code) {
  // An event needs both the script's consent and a registered callback; otherwise the call goes on
  // silently.
  if (script().sendsEvents && session().callback != nullptr) {
    IMAGEHLP_CBA_EVENT event{};
    event.code = code;
    // The event only borrows the text, which is this function's own copy and ends with it, so a
    // callback has to copy what it keeps.
    event.desc = description.data();
    const Metering metering(call.callersMeter());
    session().callback(process, CBA_EVENT, reinterpret_cast<ULONG64>(&event), session().context);
  }
}

// Gives the text that tests expect in a transcript: a blob of AB CD reads "{24, 1, abcd, 0}", and
// no blob reads "{24, 1, null, 0}".
std::string describe(const MODLOAD_DATA& data) {
  const std::span blob(static_cast<const std::uint8_t*>(data.data), data.size);
  return "{" + std::to_string(data.ssize) + ", " + std::to_string(data.ssig) + ", " +
         (data.data != nullptr ? hex(blob) : "null") + ", " + std::to_string(data.flags) + "}";
}

}  // namespace

Script* pelloran::test::currentScript() {
  static auto* const instance = new Script;
  return instance;
}

DWORD WINAPI SymGetOptions() {
  const ScriptedCall call("SymGetOptions");
  return script().options;
}

DWORD WINAPI SymSetOptions(DWORD options) {
  const ScriptedCall call("SymSetOptions", options);
  return script().options = options;
}

BOOL WINAPI SymInitialize(HANDLE process, const char* searchPath, BOOL invade) {
  const ScriptedCall call("SymInitialize", process, searchPath, invade);
  // A failed start leaves open false, so it may be retried without SymCleanup.
  require(!session().open, "SymInitialize twice");
  session().open = !call.fails();
  return session().open;
}

BOOL WINAPI SymCleanup(HANDLE process) {
  const ScriptedCall call("SymCleanup", process);
  // The session is dropped even when the script makes the call report failure.
  session() = {};
  return !call.fails();
}

BOOL WINAPI SymRegisterCallback64(HANDLE process, PSYMBOL_REGISTERED_CALLBACK64 callback,
                                  ULONG64 context) {
  const ScriptedCall call("SymRegisterCallback64", process);
  if (call.fails()) {
    return FALSE;
  }
  session().callback = callback;
  session().context = context;
  return TRUE;
}

DWORD64 WINAPI SymLoadModuleEx(HANDLE process, HANDLE file, const char* path, const char* name,
                               DWORD64 base, DWORD size, MODLOAD_DATA* data, DWORD flags) {
  const ScriptedCall call(
      "SymLoadModuleEx", process, file, path, name, base, size, [&] { return describe(*data); },
      flags);
  require(session().open, "SymLoadModuleEx before SymInitialize");
  // Sent before the scripted failure is looked at, so a failed load still leaves its "loading"
  // line in the log.
  sendEvent(call, process, std::string("loading ") + path, 1);
  if (call.fails()) {
    return 0;
  }
  session().modules.push_back({path, base, size});
  // One more than the requested base, so a transcript shows whether SymUnloadModule64 was given
  // this result or the base.
  return base + 1;
}

BOOL WINAPI SymUnloadModule64(HANDLE process, DWORD64 base) {
  const ScriptedCall call("SymUnloadModule64", process, base);
  return !call.fails();
}

BOOL WINAPI SymFromAddr(HANDLE process, DWORD64 address, DWORD64* displacement,
                        SYMBOL_INFO* symbol) {
  const ScriptedCall call("SymFromAddr", process, address, displacement);
  // 2088 is the 88 bytes of the structure plus 2000 for the name. Name starts at 84, inside the
  // structure's padding, which leaves 2004 bytes of room.
  const std::span buffer(reinterpret_cast<char*>(symbol), 2088);
  const std::span room = buffer.subspan(offsetof(SYMBOL_INFO, Name));
  // The two sizes have three bytes other than zero: 88 is 0x58 and 2000 is 0x7D0. A name left over
  // from an earlier lookup would lower the count of zeros.
  require(symbol->SizeOfStruct == 88 && symbol->MaxNameLen == 2000 &&
              std::count(buffer.begin(), buffer.end(), '\0') == 2088 - 3,
          "a lookup buffer that is not zeros and its two sizes");

  for (const Module& module : session().modules) {
    // The subtraction is unsigned, so one comparison checks both ends: an address below the base
    // wraps to a huge offset. A module of size 0 holds no address.
    if (const DWORD64 offset = address - module.base; offset < module.size) {
      sendEvent(call, process, "searching " + module.path, 2);
      // Odd offsets have no symbol, though their search has been logged by now; even ones are
      // named after themselves, as 0x1f0 in a.dll is "a.dll!1f0".
      if (offset % 2 != 0) {
        return FALSE;
      }
      std::string name = module.path + "!" + hex(offset);
      if (script().onSymbol) {
        script().onSymbol(name);
      }
      // std::string::copy adds no terminator. A shorter name ends at the zeros required above, and
      // one of 2004 characters or more fills the buffer to its end.
      name.copy(room.data(), room.size());
      return TRUE;
    }
  }
  return FALSE;
}

// Finds nothing and leaves the caller's structure as it was.
BOOL WINAPI SymGetModuleInfo64(HANDLE process, DWORD64 address, IMAGEHLP_MODULE64* /*info*/) {
  const ScriptedCall call("SymGetModuleInfo64", process, address);
  return FALSE;
}
