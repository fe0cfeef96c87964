#pragma once

#include <windows.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

namespace pelloran::test {

// While it lives, every allocation by pelloran.dll fails, those of its C++ runtime included.
// It redirects the DLL's imports, so the rest of the process is not affected.
class ExhaustedHeap {
 public:
  ExhaustedHeap() {
    DWORD oldProtection = 0;
    VirtualProtect(imports.data(), imports.size_bytes(), PAGE_READWRITE, &oldProtection);
    for (const char* name : {"malloc", "calloc", "realloc", "_aligned_malloc"}) {
      std::ranges::replace(imports, GetProcAddress(GetModuleHandleA("ucrtbase.dll"), name),
                           std::bit_cast<FARPROC>(&refuse));
    }
  }
  ExhaustedHeap(const ExhaustedHeap&) = delete;
  ExhaustedHeap& operator=(const ExhaustedHeap&) = delete;
  ~ExhaustedHeap() { std::ranges::copy(original, imports.begin()); }

 private:
  static void* refuse() { return nullptr; }

  static std::span<FARPROC> importTable() {
    auto* base = reinterpret_cast<std::uint8_t*>(GetModuleHandleA("pelloran.dll"));
    const auto* headers = reinterpret_cast<IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const auto [address, size] = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IAT];
    return {reinterpret_cast<FARPROC*>(base + address), size / sizeof(FARPROC)};
  }

  std::span<FARPROC> imports = importTable();
  std::vector<FARPROC> original{imports.begin(), imports.end()};
};

}  // namespace pelloran::test
