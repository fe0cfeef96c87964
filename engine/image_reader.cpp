#include "engine/image_reader.h"

#include <cstring>

namespace pelloran {
namespace {

constexpr std::uint64_t pageSize = 0x1000;

// Copies, because nothing in a damaged image need be aligned.
template <typename T>
T load(const void* source) noexcept {
  T value;
  std::memcpy(&value, source, sizeof value);
  return value;
}

}  // namespace

struct ImageReader::Range {
  std::uint64_t begin;
  std::uint64_t end;

  [[nodiscard]] bool contains(std::uint64_t address) const noexcept {
    return begin <= address && address < end;
  }

  [[nodiscard]] bool overlaps(Range other) const noexcept {
    return begin < end && other.begin < other.end && begin < other.end && other.begin < end;
  }

  [[nodiscard]] Range wholePages() const noexcept {
    return {begin / pageSize * pageSize, (end + pageSize - 1) / pageSize * pageSize};
  }
};

struct ImageReader::Section {
  Range extent;
  bool readable;

  // The loader protects whole pages.
  [[nodiscard]] bool hides(Range range) const noexcept {
    return !readable && extent.overlaps(range.wholePages());
  }
};

bool ImageReader::hasPeSignature(const void* ntHeaders) noexcept {
  return load<DWORD>(ntHeaders) == IMAGE_NT_SIGNATURE;
}

// The bounds themselves come from the start of the NT headers, up to SizeOfHeaders. Those fields
// alone are read unchecked: the loader does not map an image that lacks them.
ImageReader::ImageReader(const void* imageBase, const void* ntHeaders)
    : base(static_cast<const std::byte*>(imageBase)) {
  const auto signature =
      static_cast<std::uint64_t>(static_cast<const std::byte*>(ntHeaders) - base);
  const std::uint64_t fileHeader = signature + sizeof(DWORD);
  const std::uint64_t optionalHeader = fileHeader + sizeof(IMAGE_FILE_HEADER);

  switch (load<WORD>(base + optionalHeader)) {
    case IMAGE_NT_OPTIONAL_HDR32_MAGIC:
      useLayout<IMAGE_OPTIONAL_HEADER32>(optionalHeader);
      break;
    case IMAGE_NT_OPTIONAL_HDR64_MAGIC:
      useLayout<IMAGE_OPTIONAL_HEADER64>(optionalHeader);
      break;
    default:
      throw DamagedImage();
  }

  const auto file = load<IMAGE_FILE_HEADER>(base + fileHeader);
  sectionTableAddress = optionalHeader + file.SizeOfOptionalHeader;
  sectionCount = file.NumberOfSections;
  checkSectionTable();
}

template <typename OptionalHeader>
void ImageReader::useLayout(std::uint64_t optionalHeader) noexcept {
  imageSize = load<DWORD>(base + optionalHeader + offsetof(OptionalHeader, SizeOfImage));
  headersSize = load<DWORD>(base + optionalHeader + offsetof(OptionalHeader, SizeOfHeaders));
  directoryCountAddress = optionalHeader + offsetof(OptionalHeader, NumberOfRvaAndSizes);
  directoriesAddress = optionalHeader + offsetof(OptionalHeader, DataDirectory);
}

// The table says what is readable, so it cannot be read through bytes(). It must lie in the headers
// with no section over it: there the mapping would not show the table that the loader went by.
void ImageReader::checkSectionTable() const {
  const Range table{sectionTableAddress,
                    sectionTableAddress + (sectionCount * sizeof(IMAGE_SECTION_HEADER))};
  if (sectionCount != 0 && (table.end > headersSize || table.end > imageSize)) {
    throw DamagedImage();
  }
  for (std::size_t index = 0; index < sectionCount; ++index) {
    const Section current = section(index);
    if (current.extent.overlaps(table) || current.hides(table)) {
      throw DamagedImage();
    }
  }
}

template <typename T>
T ImageReader::read(std::uint64_t address) const {
  return load<T>(bytes(address, sizeof(T)).data());
}

IMAGE_DATA_DIRECTORY ImageReader::dataDirectory(unsigned index) const {
  if (index >= read<DWORD>(directoryCountAddress)) {
    return {};
  }
  return read<IMAGE_DATA_DIRECTORY>(directoriesAddress + (index * sizeof(IMAGE_DATA_DIRECTORY)));
}

std::span<const std::byte> ImageReader::bytes(std::uint64_t address, std::uint64_t size) const {
  if (size == 0) {
    return {};
  }
  const Range range{address, address + size};
  if (range.end > imageSize || !isMapped(range) || isHidden(range)) {
    throw DamagedImage();
  }
  return {base + address, size};
}

ImageReader::Section ImageReader::section(std::size_t index) const noexcept {
  const auto header = load<IMAGE_SECTION_HEADER>(base + sectionTableAddress +
                                                 (index * sizeof(IMAGE_SECTION_HEADER)));
  const std::uint64_t begin = header.VirtualAddress;
  // Some linkers leave VirtualSize zero; the loader then goes by the size in the file.
  const DWORD size = header.Misc.VirtualSize != 0 ? header.Misc.VirtualSize : header.SizeOfRawData;
  return {.extent = {begin, begin + size},
          .readable = (header.Characteristics & IMAGE_SCN_MEM_READ) != 0};
}

// A range may run from one section into the next. One pass over the table follows it, unless the
// sections are out of order.
bool ImageReader::isMapped(Range range) const noexcept {
  std::uint64_t reached = range.begin < headersSize ? headersSize : range.begin;
  while (reached < range.end) {
    const std::uint64_t before = reached;
    for (std::size_t index = 0; index < sectionCount; ++index) {
      if (const Range extent = section(index).extent; extent.contains(reached)) {
        reached = extent.end;
      }
    }
    if (reached == before) {
      return false;
    }
  }
  return true;
}

bool ImageReader::isHidden(Range range) const noexcept {
  for (std::size_t index = 0; index < sectionCount; ++index) {
    if (section(index).hides(range)) {
      return true;
    }
  }
  return false;
}

}  // namespace pelloran
