// Stands in for the Windows header on Linux, with just what the engine uses.
#pragma once

#include <cstdint>

#define CALLBACK
#define WINAPI

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using ULONG = std::uint32_t;
using DWORD64 = std::uint64_t;
using ULONG64 = std::uint64_t;
using BOOL = int;
using HANDLE = void*;
using HMODULE = struct OpaqueModule*;
using FARPROC = void (*)();

inline constexpr BOOL FALSE = 0;
inline constexpr BOOL TRUE = 1;

inline constexpr DWORD ERROR_BAD_EXE_FORMAT = 193;
inline constexpr DWORD LOAD_LIBRARY_AS_IMAGE_RESOURCE = 0x20;

inline constexpr DWORD IMAGE_NT_SIGNATURE = 0x4550;
inline constexpr WORD IMAGE_NT_OPTIONAL_HDR32_MAGIC = 0x10B;
inline constexpr WORD IMAGE_NT_OPTIONAL_HDR64_MAGIC = 0x20B;
inline constexpr unsigned IMAGE_DIRECTORY_ENTRY_DEBUG = 6;
inline constexpr DWORD IMAGE_SCN_MEM_READ = 0x40000000;

struct IMAGE_NT_HEADERS;

struct IMAGE_FILE_HEADER {
  WORD unused0;
  WORD NumberOfSections;
  DWORD unused1[3];
  WORD SizeOfOptionalHeader;
  WORD unused2;
};

struct IMAGE_DATA_DIRECTORY {
  DWORD VirtualAddress;
  DWORD Size;
};

template <typename Size>
struct OptionalHeaderOf {
  BYTE unused0[56];
  DWORD SizeOfImage;
  DWORD SizeOfHeaders;
  DWORD unused1[2];
  Size unusedStackAndHeapSizes[4];
  DWORD unused2;
  DWORD NumberOfRvaAndSizes;
  IMAGE_DATA_DIRECTORY DataDirectory[16];
};
using IMAGE_OPTIONAL_HEADER32 = OptionalHeaderOf<DWORD>;
using IMAGE_OPTIONAL_HEADER64 = OptionalHeaderOf<DWORD64>;

struct IMAGE_SECTION_HEADER {
  BYTE unused0[8];
  struct {
    DWORD VirtualSize;
  } Misc;
  DWORD VirtualAddress;
  DWORD SizeOfRawData;
  DWORD unused1[4];
  DWORD Characteristics;
};

struct IMAGE_DEBUG_DIRECTORY {
  DWORD unused[4];
  DWORD SizeOfData;
  DWORD AddressOfRawData;
  DWORD PointerToRawData;
};

extern "C" {
HMODULE LoadLibraryA(const char* path);
HMODULE LoadLibraryExA(const char* path, HANDLE file, DWORD flags);
FARPROC GetProcAddress(HMODULE library, const char* name);
BOOL FreeLibrary(HMODULE module);
DWORD GetLastError();
HANDLE GetCurrentProcess();
DWORD GetEnvironmentVariableA(const char* name, char* buffer, DWORD size);

// For the scripted DbgHelp.
void SetLastError(DWORD code);
}
