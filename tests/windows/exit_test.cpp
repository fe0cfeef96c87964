// Ends as most Java processes do: with the library in use and JNI_OnUnload never called.

#include "tests/samples/sample_module.h"
#include "tests/windows/loaded_library.h"

using namespace pelloran::test;

namespace {

// The loader swallows a crash in a DLL that it is detaching, and the exit code would not show it.
LONG CALLBACK failOnCrash(EXCEPTION_POINTERS* /*exception*/) {
  TerminateProcess(GetCurrentProcess(), 1);
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

int main() {
  const SampleModule sample("sample");
  const auto* const neverUnloaded = new LoadedLibrary;
  const Reply reply = neverUnloaded->call(
      {.modulePath = sample.path, .hexOffsets = {{hex(sample.offsetOf("staticFunction"))}}});
  AddVectoredExceptionHandler(1, failOnCrash);
  return reply == success({"staticFunction"}) ? 0 : 1;
}
