// Has pelloran.dll resolve a few offsets of a sample module, and prints the answers.

#include <iomanip>
#include <iostream>

#include "tests/samples/sample_module.h"
#include "tests/windows/loaded_library.h"

using namespace pelloran::test;

int main() {
  const SampleModule sample("sample");
  const std::vector offsets = {hex(sample.offsetOf("area")),
                               hex(sample.offsetOf("exportedFunction")),
                               hex(sample.offsetOf("staticFunction") + 8), hex(0x10)};

  // From its own folder, so that the module's path is the same on every machine.
  SetCurrentDirectoryA(SAMPLES_FOLDER);
  const Reply reply = LoadedLibrary().call(
      {.modulePath = "sample.dll", .hexOffsets = Request::List(offsets.begin(), offsets.end())});
  if (!reply.names) {
    std::cerr << reply << '\n';
    return 1;
  }
  for (std::size_t index = 0; index < offsets.size(); ++index) {
    std::cout << std::setw(6) << offsets[index] << "  " << reply.names->at(index) << '\n';
  }
}
