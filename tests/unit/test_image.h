#pragma once

#include <cstdint>
#include <numeric>
#include <vector>

#include "tests/support/bytes.h"

namespace pelloran::test {

// A PE32+ file, sound until a test changes it. Its file offsets are its addresses, and outside the
// headers and the debug directory each byte is the low byte of its address.
struct TestImage {
  static constexpr std::uint32_t readable = 0x40000000;

  struct Section {
    std::uint32_t address;
    std::uint32_t virtualSize;
    std::uint32_t access = readable;
    std::uint32_t rawSize = virtualSize;
  };

  struct Entry {
    std::uint32_t address;
    std::uint32_t size;
  };

  std::uint32_t ntHeaders = 0x80;
  std::uint32_t signature = 0x4550;
  std::uint16_t magic = 0x20B;
  std::uint16_t optionalHeaderSize = 240;
  std::uint32_t sizeOfImage = 0x6000;
  std::uint32_t sizeOfHeaders = 0x400;
  std::uint32_t directoryCount = 16;
  // Two neighbours, a gap at 0x3000, one without read access, and a last one.
  std::vector<Section> sections = {
      {0x1000, 0x1000}, {0x2000, 0x1000}, {0x4000, 0x10, 0}, {0x5000, 0x1000}};
  Entry directory = {0x1000, 28};
  std::vector<Entry> entries = {{0x1100, 4}};  // Always at 0x1000.

  [[nodiscard]] Bytes file() const {
    Bytes bytes(0x12000);
    std::iota(bytes.begin() + 0x1000, bytes.end(), std::uint8_t{0});
    put(bytes, 0, 'M', 'Z');
    put(bytes, 0x3C, ntHeaders);
    put(bytes, ntHeaders, signature, std::uint16_t{0xAA64},
        static_cast<std::uint16_t>(sections.size()));
    put(bytes, ntHeaders + 20, optionalHeaderSize, std::uint16_t{0}, magic);
    put(bytes, ntHeaders + 0x50, sizeOfImage, sizeOfHeaders);
    put(bytes, ntHeaders + 0x84, directoryCount);
    put(bytes, ntHeaders + 0xB8, directory.address, directory.size);

    std::size_t offset = ntHeaders + 24 + optionalHeaderSize;
    for (const Section& section : sections) {
      put(bytes, offset + 8, section.virtualSize, section.address, section.rawSize,
          section.address);
      put(bytes, offset + 36, section.access);
      offset += 40;
    }
    offset = 0x1000;
    for (const Entry& entry : entries) {
      put(bytes, offset, 0xA1, 0xA2, 0xA3, 0xA4, entry.size, entry.address, 0xBAD);
      offset += 28;
    }
    return bytes;
  }
};

}  // namespace pelloran::test
