#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace pelloran::test {

struct Unmap {
  void operator()(std::uint8_t* base) const;
};

// Points at the image's base.
using ImageMapping = std::unique_ptr<std::uint8_t, Unmap>;

// Maps a PE file section by section. Gaps, sections without read access and everything that a
// 32-bit address and size can reach past the image's end fault when read.
//
// It takes far more damage than Windows does. It gives null only for a file without NT headers, an
// image over 4 MiB, or a section on the pages that hold the NT headers and the section table.
ImageMapping mapImage(std::span<const std::uint8_t> file);

}  // namespace pelloran::test
