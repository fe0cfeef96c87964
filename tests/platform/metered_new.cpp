#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "tests/support/allocation_meter.h"

using pelloran::test::AllocationMeter;

namespace {

// With the allocator's rounding and its header.
std::ptrdiff_t footprint(void* block) {
  return static_cast<std::ptrdiff_t>(malloc_usable_size(block) + sizeof(std::size_t));
}

}  // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  AllocationMeter* meter = AllocationMeter::current;
  if (meter != nullptr && (meter->plan.nextFails() || size > meter->largestAllowed)) {
    return nullptr;
  }
  void* block = std::malloc(size);
  if (meter != nullptr && block != nullptr) {
    meter->liveBytes += footprint(block);
    meter->peakBytes = std::max(meter->peakBytes, meter->liveBytes);
  }
  return block;
}

void* operator new(std::size_t size) {
  if (void* block = operator new(size, std::nothrow)) {
    return block;
  }
  throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
  if (AllocationMeter::current != nullptr && block != nullptr) {
    AllocationMeter::current->liveBytes -= footprint(block);
  }
  std::free(block);
}

void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
