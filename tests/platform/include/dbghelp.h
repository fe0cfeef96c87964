// Stands in for the DbgHelp header on Linux, with just what the engine uses.
#pragma once

#include <windows.h>

// Each option is a bit of its own, so they combine with a bitwise or into the one value that
// SymSetOptions takes.
inline constexpr DWORD SYMOPT_CASE_INSENSITIVE = 0x1;
inline constexpr DWORD SYMOPT_UNDNAME = 0x2;
inline constexpr DWORD SYMOPT_FAIL_CRITICAL_ERRORS = 0x200;
inline constexpr DWORD SYMOPT_EXACT_SYMBOLS = 0x400;
inline constexpr DWORD SYMOPT_IGNORE_NT_SYMPATH = 0x1000;
inline constexpr DWORD SYMOPT_INCLUDE_32BIT_MODULES = 0x2000;
inline constexpr DWORD SYMOPT_AUTO_PUBLICS = 0x10000;
inline constexpr DWORD SYMOPT_NO_PROMPTS = 0x80000;
inline constexpr DWORD SYMOPT_DISABLE_SYMSRV_AUTODETECT = 0x2000000;
inline constexpr DWORD SYMOPT_DEBUG = 0x80000000;

inline constexpr ULONG CBA_EVENT = 0x10;
inline constexpr DWORD DBHHEADER_DEBUGDIRS = 1;
inline constexpr ULONG MAX_SYM_NAME = 2000;

// Left incomplete, so code can pass a pointer to it but cannot create one or read its fields.
struct IMAGEHLP_MODULE64;

struct IMAGEHLP_CBA_EVENT {
  DWORD severity;
  DWORD code;
  char* desc;
  void* object;
};

// Two sizes are kept apart here: ssize is that of this structure, and size is that of the block
// that data points to.
struct MODLOAD_DATA {
  DWORD ssize;
  DWORD ssig;
  void* data;
  DWORD size;
  DWORD flags;
};

// With four-byte ULONGs the members end at 85, and the alignment rounds the size up to 88.
struct alignas(8) SYMBOL_INFO {
  ULONG SizeOfStruct;
  // Fills the space of the fields left out, which puts MaxNameLen at offset 80 and Name at 84.
  BYTE unused[76];
  ULONG MaxNameLen;
  // Only the start of the text: the caller provides a larger buffer, and the name runs on past the
  // structure.
  char Name[1];
};

using PSYMBOL_REGISTERED_CALLBACK64 = BOOL (*)(HANDLE, ULONG, ULONG64, ULONG64);

extern "C" {
BOOL SymInitialize(HANDLE process, const char* searchPath, BOOL invade);
BOOL SymCleanup(HANDLE process);
DWORD SymGetOptions();
DWORD SymSetOptions(DWORD options);
BOOL SymRegisterCallback64(HANDLE process, PSYMBOL_REGISTERED_CALLBACK64 callback, ULONG64 context);
DWORD64 SymLoadModuleEx(HANDLE process, HANDLE file, const char* path, const char* name,
                        DWORD64 base, DWORD size, MODLOAD_DATA* data, DWORD flags);
BOOL SymUnloadModule64(HANDLE process, DWORD64 base);
BOOL SymFromAddr(HANDLE process, DWORD64 address, DWORD64* displacement, SYMBOL_INFO* symbol);
BOOL SymGetModuleInfo64(HANDLE process, DWORD64 address, IMAGEHLP_MODULE64* info);
IMAGE_NT_HEADERS* ImageNtHeader(void* base);
}
