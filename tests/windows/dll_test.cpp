// The file that is shipped, on a loader and (unless scripted) a DbgHelp that are not ours.

#include <gmock/gmock.h>

#include <fstream>

#include "tests/samples/sample_module.h"
#include "tests/support/concurrent_requests.h"
#include "tests/support/script.h"
#include "tests/windows/exhausted_heap.h"
#include "tests/windows/loaded_library.h"

namespace pelloran::test {
namespace {

using testing::AnyOf;
using testing::Contains;
using testing::HasSubstr;

constexpr const char* scripted = SCRATCH_FOLDER "/scripted_dbghelp.dll";
constexpr const char* damagedPath = SCRATCH_FOLDER "/damaged.dll";
const Reply invalidDirectory = failure("Invalid debug directory, winapi error code: 193");

class Dll : public testing::Test {
 protected:
  void SetUp() override { script() = {}; }

  static Request requestFor(const SampleModule& module, const std::string& function) {
    return {.modulePath = module.path, .hexOffsets = {{hex(module.offsetOf(function))}}};
  }

  // Writes the sample to damagedPath with a value changed, at an offset from its NT headers.
  template <typename T>
  void writeDamagedSample(std::size_t offset, T value) const {
    Bytes file = readFile(sample.path);
    put(file, get<DWORD>(file, 0x3C) + offset, value);
    std::ofstream(damagedPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::ssize(file));
  }

  const SampleModule sample{"sample"};
  const SampleModule neighbour{"neighbour"};
};

TEST_F(Dll, NamesFunctionsAtTheirStartAndInside) {
  const LoadedLibrary library;
  for (const auto& [function, name] : {std::pair{"exportedFunction", "exportedFunction"},
                                       {"staticFunction", "staticFunction"},
                                       {"area", "geometry::Square::area"}}) {
    const std::uint32_t start = sample.offsetOf(function);
    EXPECT_EQ(
        library.call({.modulePath = sample.path, .hexOffsets = {{hex(start), hex(start + 8)}}}),
        success({name, name}));
  }
}

TEST_F(Dll, GivesTheModulePathForNoSymbolAndPastTheEnd) {
  const LoadedLibrary library;
  ASSERT_EQ(library.call({.modulePath = sample.path}), success({}));
  ASSERT_EQ(library.call(requestFor(neighbour, "neighbourFunction")),
            success({"neighbourFunction"}));
  const std::string inNeighbour =
      hex(sample.sizeOfImage() + neighbour.offsetOf("neighbourFunction"));
  EXPECT_EQ(library.call({.modulePath = sample.path, .hexOffsets = {{"10", inNeighbour, "-10"}}}),
            success({sample.path, sample.path, sample.path}));
}

// Each request loads the library anew, or the first search path would stay.
TEST_F(Dll, FindsAPdbThroughTheSearchPathAfterReloading) {
  Request request = requestFor(SampleModule("stripped"), "area");
  EXPECT_EQ(LoadedLibrary().call(request), success({*request.modulePath}));
  request.searchPath = SAMPLES_FOLDER "/elsewhere";
  EXPECT_EQ(LoadedLibrary().call(request), success({"geometry::Square::area"}));
  EXPECT_EQ(GetModuleHandleA("dbghelp.dll"), nullptr);
}

TEST_F(Dll, ReportsErrorsExactlyAndThenSucceeds) {
  const LoadedLibrary library;
  EXPECT_EQ(library.call({.debugHelpPath = "none.dll"}),
            failure("LoadLibraryA('none.dll'), winapi error code: 126"));
  EXPECT_EQ(library.call({.debugHelpPath = "kernel32.dll"}),
            failure("GetProcAddress('SymCleanup'), winapi error code: 127"));
  EXPECT_EQ(library.call({.hexOffsets = {{"zz"}}}), failure("Invalid offset 'zz'"));
  EXPECT_EQ(library.call({.modulePath = "C:/none.dll"}),
            failure("LoadLibraryExA('C:/none.dll'), winapi error code: 2"));

  writeDamagedSample(0, DWORD{0});
  EXPECT_EQ(library.call({.modulePath = damagedPath}),
            failure(std::string("LoadLibraryExA('") + damagedPath + "'), winapi error code: 193"));
  writeDamagedSample(0xB8, DWORD{0x7FFF0000});
  EXPECT_EQ(library.call({.modulePath = damagedPath}), invalidDirectory);

  EXPECT_EQ(library.call(requestFor(sample, "staticFunction")), success({"staticFunction"}));
}

// With the scripted DbgHelp, so that nothing but the loader and the library reads the damage.
TEST_F(Dll, SurvivesDamagedHeaders) {
  const LoadedLibrary library;
  const Bytes file = readFile(sample.path);
  const std::size_t headersSize =
      sizeof(IMAGE_NT_HEADERS64) +
      (get<WORD>(file, get<DWORD>(file, 0x3C) + 6) * sizeof(IMAGE_SECTION_HEADER));
  std::vector<Reply> replies;
  for (std::size_t offset = 0; offset < headersSize; offset += sizeof(WORD)) {
    // A misplaced section table can make Wine's own loader fault. It carries on, but from then on
    // no C++ exception in the process reaches its handler intact.
    if (offset == offsetof(IMAGE_NT_HEADERS64, FileHeader.SizeOfOptionalHeader)) {
      continue;
    }
    for (const WORD value : std::initializer_list<WORD>{0, 0x20, 0x1000, 0x2000, 0xFFFF}) {
      writeDamagedSample(offset, value);
      replies.push_back(library.call({.debugHelpPath = scripted, .modulePath = damagedPath}));
      EXPECT_THAT(replies.back().error.value_or("none"),
                  AnyOf("none", *invalidDirectory.error, HasSubstr("LoadLibraryExA"),
                        HasSubstr("ImageNtHeader")));
    }
  }
  EXPECT_THAT(replies, Contains(invalidDirectory));
}

TEST_F(Dll, HandsDebugHelpTheBlobThatItReadOrWasGiven) {
  const LoadedLibrary library;
  for (const char* name : {"sample", "sample-x86"}) {  // Wine on Arm64 maps no x64 image.
    const SampleModule module(name);
    EXPECT_EQ(library.call({.debugHelpPath = scripted, .modulePath = module.path}), success({}));
    EXPECT_THAT(script().takeCalls(), Contains(HasSubstr(hex(module.sizeOfImage()) + ", {24, 1, " +
                                                         module.blobInHex() + ", 0}")));
  }
  EXPECT_EQ(
      library.call({.modulePath = "a.dll", .imageSize = 0x1234, .debugDirectories = {{1, 0xFF}}}),
      success({}));
  EXPECT_THAT(script().calls, Contains(HasSubstr("0x1234, {24, 1, 01ff, 0}")));
}

TEST_F(Dll, ReturnsTheEventLogInBothShapes) {
  const LoadedLibrary library;
  Request request{.debugHelpPath = scripted,
                  .modulePath = "a.dll",
                  .hexOffsets = {{"2"}},
                  .imageSize = 0x1000,
                  .debugDirectories = {{1}}};
  script().sendsEvents = true;
  script().failures["SymLoadModuleEx"] = 5;
  EXPECT_EQ(library.call(request),
            failure("SymLoadModuleEx('a.dll'), winapi error code: 5", "loading a.dll, code: 1\n"));
  script().failures.clear();
  EXPECT_EQ(library.call(request),
            success({"a.dll!2"}, "loading a.dll, code: 1\nsearching a.dll, code: 2\n"));
}

TEST_F(Dll, SurvivesTheHeapRunningOutInAThreadsFirstRequest) {
  const LoadedLibrary library;
  const Request request = requestFor(sample, "staticFunction");
  std::optional<ExhaustedHeap> heap;
  FakeJvm jvm{.doResolve = library.doResolve(), .onCall = [&] {
                if (!heap) {
                  heap.emplace();
                }
              }};
  EXPECT_EQ(jvm.call(request), failure("Out of memory"));
  heap.reset();
  EXPECT_EQ(library.call(request), success({"staticFunction"}));
}

TEST_F(Dll, ServesSeveralThreadsAtOnce) {
  const LoadedLibrary library;
  runConcurrently(library.doResolve(), 6, 50, [&](FakeJvm& jvm, unsigned thread, unsigned) {
    const auto& [module, function] = thread % 2 == 0 ? std::pair{&sample, "staticFunction"}
                                                     : std::pair{&neighbour, "neighbourFunction"};
    EXPECT_EQ(jvm.call(requestFor(*module, function)), success({function}));
    EXPECT_EQ(jvm.call({.hexOffsets = {{"zz"}}}), failure("Invalid offset 'zz'"));
  });
}

}  // namespace
}  // namespace pelloran::test
