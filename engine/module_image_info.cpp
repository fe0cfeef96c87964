#include "engine/module_image_info.h"

#include <utility>

namespace pelloran {

Result<ModuleImageInfo> makeImageInfo(std::int32_t imageSize,
                                      std::vector<std::uint8_t>&& debugDirectories) {
  if (debugDirectories.empty()) {
    return Result<ModuleImageInfo>::failure({});
  }
  return Result<ModuleImageInfo>::success(
      {.blob = std::move(debugDirectories), .sizeOfImage = static_cast<std::uint32_t>(imageSize)});
}

}  // namespace pelloran
