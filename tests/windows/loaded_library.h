#pragma once

#include <windows.h>

#include <jni.h>

#include <bit>

#include "tests/support/fake_jvm.h"
#include "tests/support/misuse.h"

namespace pelloran::test {

// pelloran.dll, loaded and unloaded the way a Java virtual machine does it.
class LoadedLibrary {
 public:
  LoadedLibrary() : handle(LoadLibraryA(PELLORAN_DLL)) {
    require(handle != nullptr, "pelloran.dll does not load");
    require(find<decltype(JNI_OnLoad)>("JNI_OnLoad")(nullptr, nullptr) == JNI_VERSION_1_6,
            "the wrong JNI version");
  }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  ~LoadedLibrary() {
    find<decltype(JNI_OnUnload)>("JNI_OnUnload")(nullptr, nullptr);
    FreeLibrary(handle);
    require(GetModuleHandleA("pelloran.dll") == nullptr, "pelloran.dll stayed in the process");
  }

  [[nodiscard]] DoResolve* doResolve() const {
    return find<DoResolve>("Java_com_corvane_profiler_mireth_windows_WindowsVelmarith_doResolve");
  }

  [[nodiscard]] Reply call(const Request& request) const {
    return FakeJvm{doResolve()}.call(request);
  }

 private:
  template <typename Function>
  Function* find(const char* name) const {
    const FARPROC address = GetProcAddress(handle, name);
    require(address != nullptr, "an export is missing");
    return std::bit_cast<Function*>(address);
  }

  HMODULE handle;
};

}  // namespace pelloran::test
