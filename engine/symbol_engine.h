#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/module_image_info.h"
#include "engine/result.h"

namespace pelloran {

inline constexpr std::uint64_t firstModuleBase = 0x10000000;

struct LoadedModule {
  std::uint64_t requestedBase;  // Lookups go by this base...
  std::uint32_t sizeOfImage;
  std::uint64_t loadedBase;  // ...and unloading by the one that DbgHelp returned.
};

struct ResolvedName {
  std::string text;     // The symbol's name, or the module's path if there is no symbol.
  std::int32_t offset;  // The offset that has no symbol, otherwise 0.
};

// Turns offsets inside modules into names. A module need not be loaded in any process: it is
// registered with DbgHelp at an address of the engine's choosing, right after the module before.
//
// The engine takes no lock; the caller serializes all calls. Every path must be followed by a NUL
// and hold none. Failures are results, except exhausted memory, which throws.
class SymbolEngine {
 public:
  SymbolEngine() = default;
  SymbolEngine(const SymbolEngine&) = delete;
  SymbolEngine& operator=(const SymbolEngine&) = delete;
  ~SymbolEngine() { cleanup(); }

  [[nodiscard]] bool isInitialized() const noexcept { return process != nullptr; }

  // Loads and starts DbgHelp; with `debug`, its events are logged. The engine must not be
  // initialized. A failed attempt may be repeated, but leaves its DLL loaded.
  Result<void> initialize(std::string_view debugHelpPath, std::string_view searchPath,
                          bool allowSymbolServer, bool debug);

  // Reads a module's file without running any of its code. The engine must be initialized.
  static Result<ModuleImageInfo> readModuleImageInfo(std::string_view modulePath);

  // Gives one entry for each offset, in order, and the events of this call. `info` counts only the
  // first time that a path is seen. The engine must be initialized.
  Result<std::vector<ResolvedName>> resolve(std::span<const std::int32_t> offsets,
                                            std::string_view modulePath,
                                            const ModuleImageInfo& info);

  // Forgets all modules and releases DbgHelp. May be called in any state.
  void cleanup() noexcept;

 private:
  Result<const LoadedModule*> loadModule(std::string_view modulePath, const ModuleImageInfo& info);
  [[nodiscard]] bool isInLaterModule(const LoadedModule& module,
                                     std::uint64_t address) const noexcept;
  [[nodiscard]] std::string logText() const;

  std::map<std::string, LoadedModule, std::less<>> modules;
  std::ostringstream log;  // DbgHelp holds its address, so it is only ever emptied in place.
  HMODULE debugHelpLibrary = nullptr;
  HANDLE process = nullptr;
  std::uint64_t nextBase = firstModuleBase;
};

// DbgHelp's state belongs to the process, so there is one engine.
extern SymbolEngine symbolEngine;

}  // namespace pelloran
