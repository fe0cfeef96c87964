#pragma once

#include <cstdio>
#include <cstdlib>

namespace pelloran::test {

// Ends the test program where the real platform might have crashed.
inline void require(bool condition, const char* misuse) {
  if (!condition) {
    std::fprintf(stderr, "Misuse: %s\n", misuse);
    std::abort();
  }
}

}  // namespace pelloran::test
