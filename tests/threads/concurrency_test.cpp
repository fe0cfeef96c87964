// The stand-ins take no lock, and end the program if two threads are inside them at once.

#include <gmock/gmock.h>

#include "tests/platform/exports.h"
#include "tests/platform/kernel.h"
#include "tests/samples/sample_module.h"
#include "tests/support/concurrent_requests.h"
#include "tests/support/script.h"

namespace pelloran::test {
namespace {

using testing::AnyOf;
using testing::Contains;
using testing::StartsWith;

// Threads share five modules but have offsets of their own, so a name or log handed to the wrong
// thread does not match.
TEST(ConcurrentRequests, TakeTurnsInDebugHelpAndGetTheirOwnNamesAndLog) {
  constexpr unsigned moduleCount = 5;
  for (unsigned module = 0; module < moduleCount; ++module) {
    kernel().files[hex(module)] = readFile(SampleModule("sample").path);
  }
  script().sendsEvents = true;
  script().onCall = std::this_thread::yield;

  runConcurrently(linkedDoResolve, 8, 200, [](FakeJvm& jvm, unsigned thread, unsigned round) {
    const std::string path = hex((thread + round) % moduleCount);
    const std::string offset = hex(2 * thread);
    const std::vector names = {path + "!" + offset};
    const std::string log = "searching " + path + ", code: 2\n";
    // Only the request that registers a module logs its loading, and which one that is depends on
    // timing. Odd threads pass a blob of one byte and even ones an empty blob.
    EXPECT_THAT(
        jvm.call({.modulePath = path,
                  .hexOffsets = {{offset}},
                  .imageSize = 0x1000,
                  .debugDirectories = Bytes(thread % 2)}),
        AnyOf(success(names, log), success(names, "loading " + path + ", code: 1\n" + log)));
  });

  EXPECT_THAT(script().calls, Contains(StartsWith("SymInitialize")).Times(1));
  EXPECT_THAT(script().calls, Contains(StartsWith("SymLoadModuleEx")).Times(moduleCount));
}

}  // namespace
}  // namespace pelloran::test
