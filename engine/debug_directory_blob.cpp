#include "engine/debug_directory_blob.h"

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <span>

namespace pelloran {
namespace {

constexpr std::size_t entrySize = sizeof(IMAGE_DEBUG_DIRECTORY);
static_assert(entrySize == 28, "Java callers supply blobs with entries of this size");

// Calls write(offset, bytes) for every stretch of the blob that is not zeros, and returns its size.
template <typename Writer>
std::size_t layOutBlob(const ImageReader& image, Writer write) {
  const IMAGE_DATA_DIRECTORY directory = image.dataDirectory(IMAGE_DIRECTORY_ENTRY_DEBUG);
  const auto entries = image.bytes(directory.VirtualAddress, directory.Size);

  std::uint64_t end = entries.size();
  for (std::size_t slot = 0; slot + entrySize <= entries.size(); slot += entrySize) {
    IMAGE_DEBUG_DIRECTORY entry;
    std::memcpy(&entry, &entries[slot], entrySize);
    if (entry.AddressOfRawData != 0) {
      write(end, image.bytes(entry.AddressOfRawData, entry.SizeOfData));
    }
    entry.AddressOfRawData = 0;
    entry.PointerToRawData = static_cast<DWORD>(end);
    write(slot, std::as_bytes(std::span(&entry, 1)));

    end += entry.SizeOfData;
    if (end > UINT32_MAX) {
      throw DamagedImage();
    }
  }
  return end;
}

}  // namespace

std::vector<std::uint8_t> buildDebugDirectoryBlob(const ImageReader& image) {
  // The first pass writes nothing: it checks and measures, so that there is just one allocation.
  // Its verdict holds for the second, since Windows lets nobody write to a file mapped as an image.
  std::vector<std::uint8_t> blob(layOutBlob(image, [](std::size_t, std::span<const std::byte>) {}));
  layOutBlob(image, [&](std::size_t offset, std::span<const std::byte> bytes) {
    if (!bytes.empty()) {
      std::memcpy(&blob[offset], bytes.data(), bytes.size());
    }
  });
  return blob;
}

}  // namespace pelloran
