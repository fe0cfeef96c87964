#pragma once

#include <windows.h>

#include <atomic>
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/allocation_meter.h"
#include "tests/support/bytes.h"
#include "tests/support/misuse.h"

namespace pelloran::test {

// What the scripted DbgHelp (and on Linux the kernel) is to do, and what it has seen.
//
// Every even offset in a registered module has a symbol, such as "a.dll!1f0"; odd ones have none.
// SymLoadModuleEx returns the base that was asked for plus 1, so that the two can be told apart.
struct Script {
  DWORD options = 0;
  bool sendsEvents = false;               // "loading a.dll", code 1, and "searching a.dll", code 2.
  std::map<std::string, DWORD> failures;  // A function that fails, and the last error it leaves.
  std::function<void()> onCall;
  std::function<void(std::string& name)> onSymbol;

  std::vector<std::string> calls;  // Such as "SymCleanup(process)".

  std::vector<std::string> takeCalls() { return std::exchange(calls, {}); }
};

// A C name, for on Windows it is an export of the scripted DLL.
extern "C" Script* currentScript();

inline Script& script() { return *currentScript(); }

// Held by every scripted function: records the call, and makes sure that it overlaps no other.
class ScriptedCall {
 public:
  template <typename... Arguments>
  explicit ScriptedCall(const char* name, const Arguments&... arguments) : function(name) {
    // Relaxed, so as not to order the threads in ThreadSanitizer's eyes.
    require(!busy.exchange(true, std::memory_order_relaxed), "two threads inside DbgHelp");
    std::string list;
    ((list += (list.empty() ? "" : ", ") + describe(arguments)), ...);
    script().calls.push_back(function + ("(" + list + ")"));
    if (script().onCall) {
      script().onCall();
    }
  }

  ~ScriptedCall() { busy.store(false, std::memory_order_relaxed); }

  [[nodiscard]] AllocationMeter* callersMeter() const { return unmetered.outerMeter(); }

  // Sets the last error if so.
  [[nodiscard]] bool fails() const {
    const auto failure = script().failures.find(function);
    if (failure == script().failures.end()) {
      return false;
    }
    SetLastError(failure->second);
    return true;
  }

 private:
  static std::string describe(const char* text) {
    return text != nullptr ? "'" + std::string(text) + "'" : "null";
  }
  static std::string describe(const void* handle) {
    if (reinterpret_cast<std::intptr_t>(handle) == -1) {
      return "process";
    }
    return handle != nullptr ? "pointer" : "null";
  }
  static std::string describe(std::integral auto number) {
    return (number < 10 ? "" : "0x") + hex(static_cast<std::uint64_t>(number));
  }
  static std::string describe(std::invocable auto description) { return description(); }

  static inline std::atomic<bool> busy;

  Metering unmetered{nullptr};
  const char* function;
};

}  // namespace pelloran::test
