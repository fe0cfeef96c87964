#pragma once

#include <cstdint>
#include <vector>

#include "engine/image_reader.h"

namespace pelloran {

// The image's debug directory as DbgHelp takes it (DBHHEADER_DEBUGDIRS): the IMAGE_DEBUG_DIRECTORY
// entries, zeros up to the directory's size, then each entry's data in turn. In every entry
// AddressOfRawData is 0 and PointerToRawData is the offset of its data in the blob. Data that the
// image does not map are zeros.
//
// Throws DamagedImage, before allocating, if anything is unreadable or the size exceeds 32 bits.
std::vector<std::uint8_t> buildDebugDirectoryBlob(const ImageReader& image);

}  // namespace pelloran
