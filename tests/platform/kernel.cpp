#include "tests/platform/kernel.h"

#include <dbghelp.h>

#include <algorithm>
#include <bit>
#include <string_view>

#include "engine/debug_help_api.h"
#include "engine/symbol_engine.h"
#include "tests/support/script.h"

using namespace pelloran::test;

namespace {

constexpr DWORD fileNotFound = 2;
constexpr DWORD moduleNotFound = 126;
constexpr DWORD procedureNotFound = 127;

// Windows sets only the higher bit for an image; a caller has to clear both.
constexpr std::uintptr_t mappingTag = 3;

thread_local DWORD lastError = 0;

std::nullptr_t failWith(DWORD code) {
  SetLastError(code);
  return nullptr;
}

HMODULE handleOf(Kernel::Exports& library) { return reinterpret_cast<HMODULE>(&library); }

HMODULE handleOf(void* imageBase) {
  return reinterpret_cast<HMODULE>(reinterpret_cast<std::uintptr_t>(imageBase) + mappingTag);
}

const char* pathOf(HMODULE handle) {
  for (auto& [path, library] : kernel().libraries) {
    if (handleOf(library) == handle) {
      return path.c_str();
    }
  }
  require(kernel().mappings.contains(handle), "a handle or base that the loader did not give");
  return kernel().mappings.at(handle).path.c_str();
}

}  // namespace

namespace pelloran::test {

Kernel::Kernel(){
#define EXPORT(name) libraries["dbghelp.dll"][#name] = std::bit_cast<FARPROC>(&::name);
    PELLORAN_DEBUG_HELP_FUNCTIONS(EXPORT)
#undef EXPORT
}

// Never destroyed: the engine's destructor may call in while the process ends.
Kernel& kernel() {
  static auto* const instance = new Kernel;
  return *instance;
}

void resetPlatform() {
  script() = {};
  symbolEngine.cleanup();
  require(kernel().mappings.empty(), "a module was left mapped");
  kernel() = {};
  script() = {};
}

}  // namespace pelloran::test

HMODULE LoadLibraryA(const char* path) {
  const ScriptedCall call("LoadLibraryA", path);
  const auto library = kernel().libraries.find(path);
  return library != kernel().libraries.end() ? handleOf(library->second) : failWith(moduleNotFound);
}

FARPROC GetProcAddress(HMODULE library, const char* name) {
  const ScriptedCall call("GetProcAddress", pathOf(library), name);
  const Kernel::Exports& exports = kernel().libraries.at(pathOf(library));
  return exports.contains(name) ? exports.at(name) : failWith(procedureNotFound);
}

HMODULE LoadLibraryExA(const char* path, HANDLE file, DWORD flags) {
  const ScriptedCall call("LoadLibraryExA", path, file, flags);
  const Bytes bytes = kernel().files.contains(path) ? kernel().files.at(path) : readFile(path);
  ImageMapping image = mapImage(bytes);
  if (image == nullptr) {
    return failWith(bytes.empty() ? fileNotFound : ERROR_BAD_EXE_FORMAT);
  }
  HMODULE handle = handleOf(image.get());
  kernel().mappings[handle] = {path, std::move(image)};
  return handle;
}

// It leaves the signature to its caller, which a DbgHelp is free to do.
IMAGE_NT_HEADERS* ImageNtHeader(void* base) {
  const ScriptedCall call("ImageNtHeader", pathOf(handleOf(base)));
  const std::span dosHeader(static_cast<std::uint8_t*>(base), 0x40);
  return call.fails()
             ? nullptr
             : reinterpret_cast<IMAGE_NT_HEADERS*>(dosHeader.data() + get<DWORD>(dosHeader, 0x3C));
}

BOOL FreeLibrary(HMODULE module) {
  const ScriptedCall call("FreeLibrary", pathOf(module));
  kernel().mappings.erase(module);
  SetLastError(0);  // As any call may, so that a code read too late is a wrong one.
  return TRUE;
}

DWORD GetEnvironmentVariableA(const char* name, char* buffer, DWORD size) {
  const ScriptedCall call("GetEnvironmentVariableA", name, size);
  const std::optional<std::string>& value = kernel().ntSymbolPath;
  if (!value || std::string_view(name) != "_NT_SYMBOL_PATH") {
    return 0;
  }
  if (value->size() >= size) {
    std::fill_n(buffer, size, '?');  // The content is undefined.
    return static_cast<DWORD>(value->size() + 1);
  }
  std::copy_n(value->c_str(), value->size() + 1, buffer);
  return static_cast<DWORD>(value->size());
}

HANDLE GetCurrentProcess() {
  const ScriptedCall call("GetCurrentProcess");
  return reinterpret_cast<HANDLE>(-1);
}

DWORD GetLastError() {
  const ScriptedCall call("GetLastError");
  return lastError;
}

void SetLastError(DWORD code) { lastError = code; }
