#pragma once

#include <windows.h>

#include <map>
#include <optional>
#include <string>

#include "tests/platform/image_mapping.h"
#include "tests/support/bytes.h"

namespace pelloran::test {

// What the kernel functions work on. Their calls are recorded in the script, among DbgHelp's.
struct Kernel {
  using Exports = std::map<std::string, FARPROC>;

  struct MappedFile {
    std::string path;
    ImageMapping image;
  };

  // Starts with the scripted DbgHelp as the library "dbghelp.dll".
  Kernel();

  std::map<std::string, Exports> libraries;
  std::map<std::string, Bytes> files;  // Looked at before the disk.
  std::optional<std::string> ntSymbolPath;
  std::map<HMODULE, MappedFile> mappings;
};

Kernel& kernel();

// Starts afresh: the engine, the kernel and the script.
void resetPlatform();

}  // namespace pelloran::test
