#pragma once

#include <latch>
#include <thread>
#include <vector>

#include "tests/support/fake_jvm.h"

namespace pelloran::test {

// Starts the threads together, and has each call action(jvm, thread, round) with a JVM of its own.
template <typename Action>
void runConcurrently(DoResolve* doResolve, unsigned threadCount, unsigned rounds, Action action) {
  std::latch start(threadCount);
  std::vector<std::thread> threads;
  for (unsigned thread = 0; thread < threadCount; ++thread) {
    threads.emplace_back([&, thread] {
      FakeJvm jvm{doResolve};
      start.arrive_and_wait();
      for (unsigned round = 0; round < rounds; ++round) {
        action(jvm, thread, round);
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
}

}  // namespace pelloran::test
