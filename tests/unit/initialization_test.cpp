/*
 * Checks how the engine starts DbgHelp and how it lets go of it. Initialization loads the DLL,
 * looks up its functions in a fixed order, sets the options, builds the search path, calls
 * SymInitialize and, when debugging, registers the callback. The tests stop this at one step after
 * another, compare the transcript of platform calls, and then start again from the beginning to
 * show that nothing of the failed attempt remains in use. The cleanup tests do the same for
 * unloading, by an explicit call and by the destructor.
 */
#include "tests/unit/stand_in_test.h"

namespace pelloran::test {
namespace {

using Initialization = StandInTest;

// The order of the engine's lookups. Transcripts are compared in order, and
// StopsAtTheFirstMissingFunction uses the index as the number of functions found so far.
const Strings bindingOrder = {"SymCleanup",      "SymRegisterCallback64", "SymInitialize",
                              "SymGetOptions",   "SymSetOptions",         "SymUnloadModule64",
                              "SymLoadModuleEx", "SymFromAddr",           "SymGetModuleInfo64",
                              "ImageNtHeader"};

// The calls that load a DLL and look up so many functions, and then the rest.
Strings loading(const std::string& dll, std::size_t lookups, const Strings& rest) {
  // A lookup that fails counts too, since it is in the transcript like the others.
  Strings calls = {"LoadLibraryA('" + dll + "')"};
  for (const std::string& name : std::span(bindingOrder).first(lookups)) {
    calls.push_back("GetProcAddress('" + dll + "', '" + name + "')");
  }
  calls.insert(calls.end(), rest.begin(), rest.end());
  return calls;
}

Strings starting(const std::string& lastCall) {
  // Holds for script options of 0 and an empty environment path, which is why the search path
  // begins with its separator. The last call tells success, SymRegisterCallback64, from failure,
  // GetLastError.
  return loading("dbghelp.dll", 10,
                 {"SymGetOptions()", "GetEnvironmentVariableA('_NT_SYMBOL_PATH', 0x7fff)",
                  "SymSetOptions(0x80013603)", "GetCurrentProcess()",
                  "SymInitialize(process, ';dir', 0)", lastCall});
}

Result<void> initialize(std::string_view dll = "dbghelp.dll") {
  return symbolEngine.initialize(dll, "dir", true, true);
}

// Needs an empty transcript and no scripted failure, as it compares the whole sequence from
// LoadLibraryA on.
void expectInitializationFromTheStart() {
  EXPECT_FALSE(symbolEngine.isInitialized());
  const auto result = initialize();
  EXPECT_TRUE(result.succeeded());
  EXPECT_EQ(result.log(), "");
  EXPECT_TRUE(symbolEngine.isInitialized());
  EXPECT_EQ(script().takeCalls(), starting("SymRegisterCallback64(process)"));
}

TEST_F(Initialization, ReportsADllThatCannotBeLoaded) {
  EXPECT_EQ(errorOf(initialize("none.dll")), "LoadLibraryA('none.dll'), winapi error code: 126");
  // Cleanup after a failed load makes no platform call: the transcript still ends with
  // GetLastError.
  symbolEngine.cleanup();
  EXPECT_EQ(script().takeCalls(), loading("none.dll", 0, {"GetLastError()"}));
  expectInitializationFromTheStart();
}

TEST_F(Initialization, StopsAtTheFirstMissingFunction) {
  // The library starts without functions, and each round adds the one just missed, so the next
  // attempt gets one lookup further. The entries are never meant to be called, and would end the
  // program.
  Kernel::Exports& partial = kernel().libraries["partial.dll"];
  for (std::size_t index = 0; index < bindingOrder.size(); ++index) {
    const std::string& name = bindingOrder[index];
    EXPECT_EQ(errorOf(initialize("partial.dll")),
              "GetProcAddress('" + name + "'), winapi error code: 127");
    EXPECT_EQ(script().takeCalls(), loading("partial.dll", index + 1, {"GetLastError()"}));
    partial[name] = std::abort;  // The retry must bind all of them anew.
  }
  expectInitializationFromTheStart();
}

TEST_F(Initialization, ReportsThatDebugHelpDoesNotStart) {
  script().failures["SymInitialize"] = 87;
  EXPECT_EQ(errorOf(initialize()), "SymInitialize error, winapi error code: 87");
  EXPECT_EQ(script().takeCalls(), starting("GetLastError()"));
  // The scripted failure would otherwise stop the second start as well.
  script().failures.clear();
  expectInitializationFromTheStart();
}

TEST_F(Initialization, AddsToTheOptionsAsItsFlagsSay) {
  // The 0x10 set beforehand has to survive. Debugging adds 0x80000000, and forbidding symbol
  // servers adds 0x2080000: 0x13613 becomes 0x2093613. Without servers, only the cache directory
  // of "srv*cache*server" stays in the search path.
  const struct {
    bool allowSymbolServer;
    bool debug;
    DWORD options;
    std::string searchPath;
  } cases[] = {
      {true, true, 0x80013613, "env;srv*cache*server"},
      {true, false, 0x13613, "env;srv*cache*server"},
      {false, true, 0x82093613, "env;cache;"},
      {false, false, 0x2093613, "env;cache;"},
  };
  for (const auto& [allowSymbolServer, debug, options, searchPath] : cases) {
    resetPlatform();
    script().options = 0x10;
    kernel().ntSymbolPath = "env";
    ASSERT_TRUE(symbolEngine.initialize("dbghelp.dll", "srv*cache*server", allowSymbolServer, debug)
                    .succeeded());
    EXPECT_EQ(script().options, options);
    EXPECT_THAT(script().calls, Contains("SymInitialize(process, '" + searchPath + "', 0)"));
    EXPECT_THAT(script().calls, Contains("SymRegisterCallback64(process)").Times(debug ? 1 : 0));
  }
}

TEST_F(Initialization, SucceedsWithoutASearchPathOrACallback) {
  script().failures["SymRegisterCallback64"] = 6;
  // Failing the first allocation costs the engine its search path, so SymInitialize gets an empty
  // one. Neither this nor the refused callback is an error.
  AllocationMeter meter{.plan = {.first = 0}};
  EXPECT_TRUE(metered(meter, [] { return initialize(); }).succeeded());
  EXPECT_THAT(script().calls, Contains("SymInitialize(process, '', 0)"));
}

using Cleanup = StandInTest;

TEST_F(Cleanup, UnloadsByPathOrderOnceAndStartsOver) {
  expectInitializationFromTheStart();
  // Loaded against path order, at 0x10000000, 0x10001000 and 0x10002000, so the a.dll that is
  // unloaded first has the highest address. The byte E9 sorts last only if bytes compare as
  // unsigned.
  for (const char* path : {"\xE9.dll", "b.dll", "a.dll"}) {
    ASSERT_TRUE(symbolEngine.resolve({}, path, {{}, 0x1000}).succeeded());
  }
  script().takeCalls();
  // Neither failure may stop the steps that follow it.
  script().failures = {{"SymUnloadModule64", 6}, {"SymCleanup", 6}};

  symbolEngine.cleanup();
  // The second call finds nothing left to release and adds nothing to the transcript.
  symbolEngine.cleanup();
  EXPECT_THAT(script().takeCalls(),
              ElementsAre("SymUnloadModule64(process, 0x10002001)",
                          "SymUnloadModule64(process, 0x10001001)",
                          "SymUnloadModule64(process, 0x10000001)", "SymCleanup(process)",
                          "FreeLibrary('dbghelp.dll')"));

  expectInitializationFromTheStart();
  ASSERT_TRUE(symbolEngine.resolve({}, "a.dll", {{}, 0x1000}).succeeded());
  // The first base is handed out again, so the layout of modules starts over too.
  EXPECT_THAT(script().calls, ElementsAre(testing::HasSubstr("'a.dll', null, 0x10000000,")));
}

TEST_F(Cleanup, ByTheDestructorReleasesOnlyTheLatestFailedAttempt) {
  script().failures["SymInitialize"] = 87;
  // Creates a library without functions: loading it works, and the first lookup fails.
  kernel().libraries["empty.dll"];
  {
    SymbolEngine engine;
    ASSERT_FALSE(engine.initialize("empty.dll", "", true, true).succeeded());
    ASSERT_FALSE(engine.initialize("dbghelp.dll", "", true, true).succeeded());
    // Empties the transcript just before the engine goes out of scope, so what follows is the
    // destructor's work. SymCleanup is not part of it, because SymInitialize never succeeded.
    script().takeCalls();
  }
  EXPECT_THAT(script().calls, ElementsAre("FreeLibrary('dbghelp.dll')"));
}

}  // namespace
}  // namespace pelloran::test
