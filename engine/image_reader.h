#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>

namespace pelloran {

// Thrown while an image is read; it never leaves the engine.
struct DamagedImage : std::exception {};

// The only way to the bytes of a mapped image, whose headers are not trusted.
//
// A byte is readable if it lies within SizeOfImage, in the headers or in a section with
// IMAGE_SCN_MEM_READ, and on no page of a section without it. Asking for any other byte throws
// DamagedImage. Addresses are relative to the image's base, and 64 bits wide so that no sum wraps.
class ImageReader {
 public:
  // Whether the NT headers that ImageNtHeader found begin as they should.
  static bool hasPeSignature(const void* ntHeaders) noexcept;

  // The mapping must outlive the reader. Throws DamagedImage if the image is neither PE32 nor
  // PE32+, or if its section table is not readable.
  ImageReader(const void* imageBase, const void* ntHeaders);

  [[nodiscard]] std::uint32_t sizeOfImage() const noexcept { return imageSize; }

  // An entry of the data directory; empty if the image has too few.
  [[nodiscard]] IMAGE_DATA_DIRECTORY dataDirectory(unsigned index) const;

  // An empty range is readable wherever it lies. Any other costs a walk of the section table.
  [[nodiscard]] std::span<const std::byte> bytes(std::uint64_t address, std::uint64_t size) const;

 private:
  struct Range;
  struct Section;

  template <typename T>
  [[nodiscard]] T read(std::uint64_t address) const;

  template <typename OptionalHeader>
  void useLayout(std::uint64_t optionalHeader) noexcept;

  void checkSectionTable() const;
  [[nodiscard]] Section section(std::size_t index) const noexcept;
  [[nodiscard]] bool isMapped(Range range) const noexcept;
  [[nodiscard]] bool isHidden(Range range) const noexcept;

  const std::byte* base;
  std::uint32_t imageSize = 0;
  std::uint32_t headersSize = 0;
  std::uint64_t directoryCountAddress = 0;
  std::uint64_t directoriesAddress = 0;
  std::uint64_t sectionTableAddress = 0;
  std::size_t sectionCount = 0;
};

}  // namespace pelloran
