// Goes by plain offsets, so as to share no mistake with the structures that the engine uses.

#include "tests/platform/image_mapping.h"

#include <sys/mman.h>

#include <algorithm>
#include <vector>

#include "tests/support/bytes.h"
#include "tests/support/misuse.h"

namespace pelloran::test {
namespace {

constexpr std::size_t page = 0x1000;
constexpr std::size_t largestImage = 4 << 20;
// A 32-bit address plus a 32-bit size stays below 8 GiB, so such a read cannot leave the
// reservation and hit unrelated memory.
constexpr std::size_t reservation = std::size_t{8} << 30;

std::size_t pageStart(std::size_t address) { return address / page * page; }
// Rounds up: 0x1001 gives 0x2000, while 0x1000 stays as it is.
std::size_t pageEnd(std::size_t address) { return pageStart(address + page - 1); }

// As much of the range as there is.
template <typename T>
std::span<T> clip(std::span<T> bytes, std::size_t begin, std::size_t end) {
  // A range wholly past the end becomes an empty span. The end must not lie before the beginning,
  // or the subtraction wraps.
  begin = std::min(begin, bytes.size());
  return bytes.subspan(begin, std::min(end, bytes.size()) - begin);
}

void protect(std::span<std::uint8_t> pages, int access) {
  require(mprotect(pages.data(), pages.size(), access) == 0, "mprotect failed");
}

void fill(std::span<std::uint8_t> target, std::span<const std::uint8_t> source) {
  std::copy_n(source.begin(), std::min(source.size(), target.size()), target.begin());
}

}  // namespace

// Releases the whole reservation, not just the pages of the image.
void Unmap::operator()(std::uint8_t* base) const { munmap(base, reservation); }

ImageMapping mapImage(std::span<const std::uint8_t> file) {
  if (file.size() < 0x40 || get<std::uint16_t>(file, 0) != 0x5A4D) {
    return nullptr;
  }
  const std::size_t nt = get<std::uint32_t>(file, 0x3C);
  // The fields at 80 and 84 are read below, and the latter ends at 88.
  const std::size_t ntEnd = std::max<std::size_t>(nt + 88, 0x40);
  if (ntEnd > file.size()) {
    return nullptr;
  }
  const std::size_t imageSize = get<std::uint32_t>(file, nt + 80);
  if (imageSize < ntEnd || imageSize > largestImage) {
    return nullptr;
  }
  // The check above ensures that ntEnd is not over imageSize, as std::clamp requires.
  const auto headersSize =
      std::clamp<std::size_t>(get<std::uint32_t>(file, nt + 84), ntEnd, imageSize);
  const std::size_t table = nt + 24 + get<std::uint16_t>(file, nt + 20);
  // Entries take 40 bytes: a table at 0x178 with three of them ends at 0x1F0. Entries that the
  // headers cut off are left out.
  const std::size_t tableEnd =
      std::min(table + (std::size_t{40} * get<std::uint16_t>(file, nt + 6)), headersSize);

  void* base = mmap(nullptr, reservation, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  require(base != MAP_FAILED, "mmap failed");
  // Owned from here on, so the null return inside the loop unmaps it too.
  ImageMapping mapping(static_cast<std::uint8_t*>(base));
  const std::span image(mapping.get(), pageEnd(imageSize));
  protect(image, PROT_READ | PROT_WRITE);
  fill(image.first(headersSize), file);

  std::vector<std::span<std::uint8_t>> readable{image.first(pageEnd(headersSize))};
  std::vector<std::span<std::uint8_t>> unreadable;
  for (std::size_t entry = table; entry + 40 <= tableEnd; entry += 40) {
    // Reads from the mapped headers and not from the file, which may end before the table does.
    // Bytes that it lacks are zero here.
    const auto field = [&](std::size_t offset) -> std::size_t {
      return get<std::uint32_t>(image, entry + offset);
    };
    const std::size_t address = field(12);
    const std::size_t size = field(8) != 0 ? field(8) : field(16);
    if (size == 0) {
      continue;
    }
    // Filling such a section would overwrite the table while the loop is still reading it.
    if (pageStart(address) < std::max(ntEnd, tableEnd)) {
      return nullptr;
    }
    const std::size_t end = pageEnd(address + size);
    // The shorter side sets the length: surplus file data is dropped, and pages without file data
    // keep their contents.
    fill(clip(image, address, end), clip(file, field(20), field(20) + field(16)));
    ((field(36) & 0x40000000) != 0 ? readable : unreadable)
        .push_back(clip(image, pageStart(address), end));
  }

  // Access is set last, as filling needs writable pages. Closing everything first makes the gaps
  // fault, and the unreadable sections follow the readable ones so that they win where both share
  // a page.
  protect(image, PROT_NONE);
  std::ranges::for_each(readable, [](auto pages) { protect(pages, PROT_READ); });
  std::ranges::for_each(unreadable, [](auto pages) { protect(pages, PROT_NONE); });
  return mapping;
}

}  // namespace pelloran::test
