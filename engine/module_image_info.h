#pragma once

#include <cstdint>
#include <vector>

#include "engine/result.h"

namespace pelloran {

// What DbgHelp needs to register a module that is not loaded.
struct ModuleImageInfo {
  std::vector<std::uint8_t> blob;  // In the format of buildDebugDirectoryBlob; may be empty.
  std::uint32_t sizeOfImage = 0;
};

// Takes the caller's values as they are. With no bytes it gives an empty error, which means that
// nothing was supplied, not that anything failed.
Result<ModuleImageInfo> makeImageInfo(std::int32_t imageSize,
                                      std::vector<std::uint8_t>&& debugDirectories);

}  // namespace pelloran
