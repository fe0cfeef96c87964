#include "jni/engine_lock.h"
#include "tests/platform/exports.h"
#include "tests/samples/sample_module.h"
#include "tests/unit/stand_in_test.h"

namespace pelloran::test {
namespace {

// The usual request has one offset of each kind: 10 is even and gets a symbol's name, while 11 is
// odd and gets the module's path. It brings its own blob, so no file is needed.
class Requests : public StandInTest {
 protected:
  FakeJvm jvm{linkedDoResolve};
  Request request{.searchPath = "dir",
                  .modulePath = "a.dll",
                  .hexOffsets = {{"10", "11"}},
                  .imageSize = 0x2000,
                  .debugDirectories = {{0xAB, 0xFF}}};
};

TEST_F(Requests, InitializeUntilThatSucceedsAndAgainAfterUnloading) {
  const Request wrongDll = {.debugHelpPath = "none.dll",
                            .modulePath = "a.dll",
                            .hexOffsets = {{"12"}},
                            .debugDirectories = {{1}}};
  const Reply noDll = failure("LoadLibraryA('none.dll'), winapi error code: 126");
  // 0x10006 is JNI version 1.6. Loading the library leaves the platform untouched; the first
  // request starts the engine.
  EXPECT_EQ(JNI_OnLoad(nullptr, nullptr), 0x10006);
  EXPECT_THAT(script().calls, IsEmpty());
  EXPECT_EQ(jvm.call(wrongDll), noDll);

  // The failed attempt does not stick: this request names another DLL and starts the engine with
  // that.
  EXPECT_EQ(jvm.call(request), success({"a.dll!10", "a.dll"}));
  EXPECT_THAT(
      script().takeCalls(),
      testing::IsSupersetOf({"SymSetOptions(0x80013603)", "SymInitialize(process, ';dir', 0)",
                             "SymLoadModuleEx(process, null, 'a.dll', null, 0x10000000, "
                             "0x2000, {24, 1, abff, 0}, 0)"}));

  // The wrong DLL path no longer matters, since the engine is running, and a.dll is registered
  // already, which leaves a single lookup.
  EXPECT_EQ(jvm.call(wrongDll), success({"a.dll!12"}));
  EXPECT_THAT(script().calls, ElementsAre("SymFromAddr(process, 0x10000012, null)"));

  // Unloading ends the engine, so the next request tries its own DLL path again and fails as at
  // first.
  JNI_OnUnload(nullptr, nullptr);
  EXPECT_EQ(jvm.call(wrongDll), noDll);
}

TEST_F(Requests, WithBadArgumentsLeaveTheEngineAlone) {
  // The offset cases start with a good one, so the index or text in the message has to be that of
  // the bad one, and the good one must not be looked up before the rest is checked.
  const std::pair<Request, const char*> cases[] = {
      {{.debugHelpPath = std::nullopt}, "Null argument 'debugHelpPath'"},
      {{.searchPath = std::nullopt}, "Null argument 'searchPath'"},
      {{.modulePath = std::nullopt}, "Null argument 'modulePath'"},
      {{.hexOffsets = std::nullopt}, "Null argument 'hexOffsets'"},
      {{.debugDirectories = std::nullopt}, "Null argument 'debugDirectories'"},
      {{.hexOffsets = {{"1", std::nullopt}}}, "hexOffsets[1] is not a string"},
      {{.hexOffsets = {{"1", "2", 3}}}, "hexOffsets[2] is not a string"},
      {{.hexOffsets = {{"1", "0xg"}}}, "Invalid offset '0xg'"},
      {{.hexOffsets = {{"1", "80000000"}}}, "Offset out of range '80000000'"},
  };
  const std::scoped_lock lock(symbolEngineMutex);  // A request that wanted it would hang.
  for (const auto& [badRequest, error] : cases) {
    EXPECT_EQ(jvm.call(badRequest), failure(error));
  }
  EXPECT_THAT(script().calls, IsEmpty());
}

TEST_F(Requests, HoldTheLockForEveryPlatformCallAndForNoJniCall) {
  const auto isLocked = [] { return !std::unique_lock(symbolEngineMutex, std::try_to_lock); };
  // The two hooks state opposite rules: locked during platform calls, unlocked during JNI calls,
  // so the strings have to be read before locking and the result built after unlocking.
  script().onCall = [=] { EXPECT_TRUE(isLocked()) << script().calls.back(); };
  jvm.onCall = [=] { EXPECT_FALSE(isLocked()); };
  // Without a blob the image is read from the file, which puts those platform calls under the
  // check too. The second request covers the caller's blob and the lookups.
  EXPECT_EQ(jvm.call({.modulePath = SampleModule("sample").path}), success({}));
  EXPECT_EQ(jvm.call(request), success({"a.dll!10", "a.dll"}));
  JNI_OnUnload(nullptr, nullptr);
}

TEST_F(Requests, NeedNoMoreLocalReferencesForMoreOffsets) {
  ASSERT_TRUE(jvm.call(request).names);
  // The peak for two offsets. A reference kept per offset would raise it with the 1000 below.
  const std::size_t forTwo = jvm.peakLocalReferences;
  request.hexOffsets = Request::List(1000, "10");
  EXPECT_EQ(jvm.call(request), success(Strings(1000, "a.dll!10")));
  EXPECT_EQ(jvm.peakLocalReferences, forTwo);
  EXPECT_LE(forTwo, 16) << "JNI guarantees no more";
}

TEST_F(Requests, ReportAnyOtherExceptionAsAnInternalError) {
  // Thrown inside SymFromAddr, while the engine is at work under its lock.
  script().onSymbol = [](std::string&) { throw std::logic_error("a fault"); };
  EXPECT_EQ(jvm.call(request), failure("Internal error: a fault"));
  script().onSymbol = [](std::string&) { throw 1; };
  EXPECT_EQ(jvm.call(request), failure("Internal error: unknown exception"));
  script().onSymbol = nullptr;
  // The same engine has to work on after both exceptions, with its lock released.
  EXPECT_EQ(jvm.call(request), success({"a.dll!10", "a.dll"}));
}

}  // namespace
}  // namespace pelloran::test
