#pragma once

#include <stdexcept>

namespace pelloran {

// A fault in the caller's arguments. The message is the whole error text.
struct InvalidRequest : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace pelloran
