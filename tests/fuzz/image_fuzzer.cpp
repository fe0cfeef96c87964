// Reads any bytes as a module file. The stand-in loader turns a read out of bounds into a crash.

#include <new>

#include "engine/symbol_engine.h"
#include "tests/platform/kernel.h"
#include "tests/support/script.h"

using namespace pelloran;
using namespace pelloran::test;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool initialized =
      symbolEngine.initialize("dbghelp.dll", "", true, true).succeeded();
  require(initialized, "the engine did not initialize");
  script().calls.clear();
  kernel().files["input"].assign(data, data + size);

  AllocationMeter meter{.plan = {}, .largestAllowed = 8 << 20};
  try {
    (void)metered(meter, [] { return SymbolEngine::readModuleImageInfo("input"); });
  } catch (const std::bad_alloc&) {
    // A blob of nearly 4 GiB is legal.
  }
  require(kernel().mappings.empty(), "the module was left mapped");
  return 0;
}
