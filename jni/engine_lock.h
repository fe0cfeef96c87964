#pragma once

#include <mutex>

namespace pelloran {

// Guards symbolEngine, and with it DbgHelp, which is single-threaded.
inline constinit std::mutex symbolEngineMutex;

// The step must make no JNI call: Java code could come back in for the same lock.
template <typename Step>
auto withEngineLock(Step step) {
  const std::scoped_lock lock(symbolEngineMutex);
  return step();
}

}  // namespace pelloran
