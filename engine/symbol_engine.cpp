#include "engine/symbol_engine.h"

#include <new>
#include <utility>

#include "engine/debug_directory_blob.h"
#include "engine/debug_help_api.h"
#include "engine/event_log.h"
#include "engine/image_reader.h"
#include "engine/module_handle_guard.h"
#include "engine/search_path.h"
#include "engine/symbol_buffer.h"
#include "engine/winapi_error.h"

namespace pelloran {
namespace {

// DbgHelp is told to ignore _NT_SYMBOL_PATH because buildSearchPath has already put it in.
constexpr DWORD fixedOptions =
    SYMOPT_CASE_INSENSITIVE | SYMOPT_UNDNAME | SYMOPT_FAIL_CRITICAL_ERRORS | SYMOPT_EXACT_SYMBOLS |
    SYMOPT_IGNORE_NT_SYMPATH | SYMOPT_INCLUDE_32BIT_MODULES | SYMOPT_AUTO_PUBLICS;
constexpr DWORD offlineOptions = SYMOPT_DISABLE_SYMSRV_AUTODETECT | SYMOPT_NO_PROMPTS;

std::string buildSearchPathOrEmpty(std::string_view searchPath) noexcept {
  try {
    return buildSearchPath(searchPath);
  } catch (...) {
    return {};
  }
}

// The loader tags the handle of a resource mapping in its two lowest bits.
void* imageBaseOf(HMODULE mapping) noexcept {
  constexpr std::uintptr_t tagBits = 3;
  return reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(mapping) & ~tagBits);
}

MODLOAD_DATA describeBlob(const std::vector<std::uint8_t>& blob) noexcept {
  static_assert(sizeof(MODLOAD_DATA) == 24);
  // DbgHelp only reads the data, though its declaration does not say so.
  return {.ssize = sizeof(MODLOAD_DATA),
          .ssig = DBHHEADER_DEBUGDIRS,
          .data = blob.empty() ? nullptr : const_cast<std::uint8_t*>(blob.data()),
          .size = static_cast<DWORD>(blob.size()),
          .flags = 0};
}

}  // namespace

SymbolEngine symbolEngine;

Result<void> SymbolEngine::initialize(std::string_view debugHelpPath, std::string_view searchPath,
                                      bool allowSymbolServer, bool debug) {
  debugHelpLibrary = LoadLibraryA(debugHelpPath.data());
  if (debugHelpLibrary == nullptr) {
    return Result<void>::failure(winapiError(describeCall("LoadLibraryA", debugHelpPath)));
  }
  if (auto binding = loadDebugHelpFunctions(debugHelpLibrary); !binding.succeeded()) {
    return binding;
  }

  DWORD options = DebugHelpApi::SymGetOptions() | fixedOptions;
  if (debug) {
    options |= SYMOPT_DEBUG;
  }
  std::string fullSearchPath = buildSearchPathOrEmpty(searchPath);
  if (!allowSymbolServer) {
    fullSearchPath = filterOfflineSearchPath(fullSearchPath);
    options |= offlineOptions;
  }
  DebugHelpApi::SymSetOptions(options);

  HANDLE currentProcess = GetCurrentProcess();
  if (DebugHelpApi::SymInitialize(currentProcess, fullSearchPath.c_str(), FALSE) == FALSE) {
    return Result<void>::failure(winapiError("SymInitialize error"));
  }
  process = currentProcess;
  if (debug) {
    DebugHelpApi::SymRegisterCallback64(process, onSymbolEvent, reinterpret_cast<ULONG64>(&log));
  }
  return Result<void>::success();
}

Result<ModuleImageInfo> SymbolEngine::readModuleImageInfo(std::string_view modulePath) {
  using ImageResult = Result<ModuleImageInfo>;

  HMODULE mapping = LoadLibraryExA(modulePath.data(), nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (mapping == nullptr) {
    return ImageResult::failure(winapiError(describeCall("LoadLibraryExA", modulePath)));
  }
  const ModuleHandleGuard guard(mapping);

  void* imageBase = imageBaseOf(mapping);
  const void* ntHeaders = DebugHelpApi::ImageNtHeader(imageBase);
  if (ntHeaders == nullptr) {
    return ImageResult::failure(winapiError("ImageNtHeader"));
  }
  if (!ImageReader::hasPeSignature(ntHeaders)) {
    return ImageResult::failure(winapiError("Invalid image signature"));
  }

  try {
    const ImageReader image(imageBase, ntHeaders);
    return ImageResult::success(
        {.blob = buildDebugDirectoryBlob(image), .sizeOfImage = image.sizeOfImage()});
  } catch (const DamagedImage&) {
    return ImageResult::failure(winapiError("Invalid debug directory", ERROR_BAD_EXE_FORMAT));
  }
}

Result<std::vector<ResolvedName>> SymbolEngine::resolve(std::span<const std::int32_t> offsets,
                                                        std::string_view modulePath,
                                                        const ModuleImageInfo& info) {
  using NamesResult = Result<std::vector<ResolvedName>>;

  std::ostringstream().swap(log);
  const auto loaded = loadModule(modulePath, info);
  if (const std::string* error = loaded.error()) {
    return NamesResult::failure(*error, logText());
  }
  const LoadedModule& module = **loaded.value();

  std::vector<ResolvedName> names;
  names.reserve(offsets.size());
  SymbolBuffer symbol;
  for (const std::int32_t offset : offsets) {
    const std::uint64_t address = module.requestedBase + static_cast<std::uint32_t>(offset);
    if (!isInLaterModule(module, address) &&
        DebugHelpApi::SymFromAddr(process, address, nullptr, symbol.reset()) != FALSE) {
      names.push_back({.text = std::string(symbol.name()), .offset = 0});
    } else {
      names.push_back({.text = std::string(modulePath), .offset = offset});
    }
  }
  return NamesResult::success(std::move(names), logText());
}

void SymbolEngine::cleanup() noexcept {
  if (isInitialized()) {
    for (const auto& [path, module] : modules) {
      DebugHelpApi::SymUnloadModule64(process, module.loadedBase);
    }
    DebugHelpApi::SymCleanup(process);
    process = nullptr;
  }
  modules.clear();
  nextBase = firstModuleBase;
  if (debugHelpLibrary != nullptr) {
    FreeLibrary(std::exchange(debugHelpLibrary, nullptr));
  }
}

Result<const LoadedModule*> SymbolEngine::loadModule(std::string_view modulePath,
                                                     const ModuleImageInfo& info) {
  using ModuleResult = Result<const LoadedModule*>;

  if (const auto cached = modules.find(modulePath); cached != modules.end()) {
    return ModuleResult::success(&cached->second);
  }

  MODLOAD_DATA data = describeBlob(info.blob);
  const std::uint64_t requestedBase = nextBase;
  const std::uint64_t loadedBase = DebugHelpApi::SymLoadModuleEx(
      process, nullptr, modulePath.data(), nullptr, requestedBase, info.sizeOfImage, &data, 0);
  if (loadedBase == 0) {
    return ModuleResult::failure(winapiError(describeCall("SymLoadModuleEx", modulePath)));
  }

  // First, because DbgHelp now holds this range even if there is no memory for the entry.
  nextBase += info.sizeOfImage;
  const LoadedModule module{
      .requestedBase = requestedBase, .sizeOfImage = info.sizeOfImage, .loadedBase = loadedBase};
  return ModuleResult::success(&modules.emplace(modulePath, module).first->second);
}

// Modules lie end to end, so DbgHelp would answer for such an address with another module's symbol.
bool SymbolEngine::isInLaterModule(const LoadedModule& module,
                                   std::uint64_t address) const noexcept {
  return module.requestedBase + module.sizeOfImage <= address && address < nextBase;
}

std::string SymbolEngine::logText() const {
  // The callback could not throw, and half a log must not pass for the whole.
  if (log.bad()) {
    throw std::bad_alloc();
  }
  return log.str();
}

}  // namespace pelloran
