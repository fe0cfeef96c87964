// Fails each JNI call and each allocation of a request in turn. FakeJvm checks for leaked and
// misused references, resetPlatform for mappings, and LeakSanitizer for memory.

#include "jni/engine_lock.h"
#include "tests/platform/exports.h"
#include "tests/samples/sample_module.h"
#include "tests/unit/stand_in_test.h"

namespace pelloran::test {
namespace {

using testing::AnyOf;

// Too long for a short string, so that each copy allocates.
const std::string path = "C:/Program Files/Application/module.dll";

// A request and, optionally, the DbgHelp function that fails with code 5 while it runs. The good
// request that follows runs without that failure.
struct Scenario {
  const char* name;
  Request request;
  const char* failingFunction = "";
};

// GoogleTest finds this by its name and signature, and prints the scenario's name instead of its
// bytes.
void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

// SetUp runs the scenario once without injected failures and counts its JNI calls and allocations.
// The tests then repeat it once per count, failing the call or allocation with that index.
class FailingRequest : public StandInTest, public testing::WithParamInterface<Scenario> {
 protected:
  void SetUp() override {
    FakeJvm jvm{linkedDoResolve};
    undisturbed = run(jvm);
    jniCalls = jvm.jniFailures.count;
    allocations = jvm.meter.plan.count;
    // With a count of 0 the loops below would pass without testing anything.
    ASSERT_GT(jniCalls, 0);
    ASSERT_GT(allocations, 0);
  }

  // Makes the request on a fresh engine, and then a good one, which must succeed.
  static Reply run(FakeJvm& jvm) {
    // Comes first, so that files, events and failures are set on the new platform and an earlier
    // round's modules are not reused.
    resetPlatform();
    kernel().files[path] = readFile(SampleModule("sample").path);
    script().sendsEvents = true;
    script().failures[GetParam().failingFunction] = 5;
    const Reply reply = jvm.call(GetParam().request);

    // A failed request must not leave the mutex locked. The temporary lock is released at the end
    // of this statement, before the next request needs it.
    EXPECT_TRUE(std::unique_lock(symbolEngineMutex, std::try_to_lock));
    script().failures.clear();
    // Uses a FakeJvm of its own, so the planned failure does not strike here and the counts that
    // SetUp reads stay those of the request under test.
    const Reply next = FakeJvm{linkedDoResolve}.call({.modulePath = path, .hexOffsets = {{"2"}}});
    EXPECT_EQ(next.names, Strings{path + "!2"}) << next;
    return reply;
  }

  Reply undisturbed;
  std::size_t jniCalls = 0;
  std::size_t allocations = 0;
};

// The injected exception carries the index of the failing call, so a reply shows that this very
// exception was passed on.
Reply thrown(std::size_t call) { return {.thrown = "failure " + std::to_string(call)}; }

TEST_P(FailingRequest, PassesAJavaExceptionOnUnchanged) {
  for (std::size_t call = 0; call < jniCalls; ++call) {
    FakeJvm jvm{.doResolve = linkedDoResolve, .jniFailures = {.first = call}};
    EXPECT_EQ(run(jvm), thrown(call));
  }
}

TEST_P(FailingRequest, TakesANullWithoutAnExceptionForExhaustedMemory) {
  // The outcome when memory runs out and there is no result object to carry the message.
  const Reply noResult{.thrown = "java/lang/OutOfMemoryError: Out of memory"};
  std::vector<Reply> replies;
  for (std::size_t call = 0; call < jniCalls; ++call) {
    FakeJvm jvm{
        .doResolve = linkedDoResolve, .jniFailures = {.first = call}, .failsSilently = true};
    replies.push_back(run(jvm));
    EXPECT_THAT(replies.back(), AnyOf(thrown(call), failure("Out of memory"), noResult));
  }
  // The check in the loop would accept replies that were exceptions without exception; at least
  // one failure has to end as a proper error result.
  EXPECT_THAT(replies, Contains(failure("Out of memory")));
}

TEST_P(FailingRequest, ThrowsWhenNoResultCanBeBuilt) {
  for (std::size_t call = 0; call < jniCalls; ++call) {
    // From this call on each JNI call fails, so a result that describes the error cannot be built
    // either, and throwing is what remains.
    FakeJvm jvm{.doResolve = linkedDoResolve,
                .jniFailures = {.first = call, .forGood = true},
                .failsSilently = true};
    EXPECT_TRUE(run(jvm).thrown) << call;
  }
}

TEST_P(FailingRequest, ReportsExhaustedMemory) {
  // The search path and an error's code are done without.
  Reply withoutCode = undisturbed;
  if (withoutCode.error) {
    // Turns "SymLoadModuleEx('...'), winapi error code: 5" into "SymLoadModuleEx('...')". An error
    // without a code stays whole, as find then returns npos.
    withoutCode.error = withoutCode.error->substr(0, withoutCode.error->find(", winapi"));
  }
  // A single failure lets the request recover and report; a lasting one also strikes while it
  // reports.
  for (const bool forGood : {false, true}) {
    for (std::size_t allocation = 0; allocation < allocations; ++allocation) {
      FakeJvm jvm{.doResolve = linkedDoResolve, .meter = {.plan = {allocation, forGood}}};
      EXPECT_THAT(run(jvm), AnyOf(failure("Out of memory"), undisturbed, withoutCode))
          << allocation;
      // Had the planned allocation not been reached, the reply would prove nothing.
      EXPECT_TRUE(jvm.meter.plan.struck());
    }
  }
}

// The scenarios end at different depths: with the image read from its file, with the caller's
// blob, at an offset that does not parse, at a DLL that does not load, and at a refused
// registration.
INSTANTIATE_TEST_SUITE_P(
    , FailingRequest,
    testing::Values(Scenario{"FromFile",
                             {.modulePath = path, .hexOffsets = {{"0x0000000000000010", "11"}}}},
                    Scenario{"WithBlob",
                             {.modulePath = path,
                              .hexOffsets = {{"10"}},
                              .imageSize = 0x1000,
                              .debugDirectories = {{1, 2}}}},
                    Scenario{"BadOffset", {.hexOffsets = {{"not an offset at all"}}}},
                    Scenario{"NoDebugHelp", {.debugHelpPath = path}},
                    Scenario{"NotRegistered", {.modulePath = path}, "SymLoadModuleEx"}));

}  // namespace
}  // namespace pelloran::test
