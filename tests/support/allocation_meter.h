#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "tests/support/failure_plan.h"

namespace pelloran::test {

// Counts and fails allocations, in a program that is linked with metered_new.cpp.
struct AllocationMeter {
  FailurePlan plan;
  std::size_t largestAllowed = SIZE_MAX;
  std::ptrdiff_t liveBytes = 0;
  std::ptrdiff_t peakBytes = 0;

  static inline thread_local AllocationMeter* current = nullptr;
};

// Puts this thread on a meter for a scope. Stand-ins pass null, so that only the library is
// metered.
class Metering {
 public:
  explicit Metering(AllocationMeter* meter)
      : outer(std::exchange(AllocationMeter::current, meter)) {}
  Metering(const Metering&) = delete;
  Metering& operator=(const Metering&) = delete;
  ~Metering() { AllocationMeter::current = outer; }

  [[nodiscard]] AllocationMeter* outerMeter() const { return outer; }

 private:
  AllocationMeter* outer;
};

template <typename Action>
auto metered(AllocationMeter& meter, Action action) {
  const Metering metering(&meter);
  return action();
}

}  // namespace pelloran::test
