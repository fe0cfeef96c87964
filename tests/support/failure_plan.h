#pragma once

#include <cstddef>
#include <cstdint>

namespace pelloran::test {

// Picks which of a series of operations fail, counting from 0. By default none does.
struct FailurePlan {
  std::size_t first = SIZE_MAX;
  bool forGood = false;  // Whether all that follow the first fail too.
  std::size_t count = 0;

  bool nextFails() {
    const std::size_t index = count++;
    return index == first || (forGood && index > first);
  }

  [[nodiscard]] bool struck() const { return count > first; }
};

}  // namespace pelloran::test
