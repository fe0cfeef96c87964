# Cross-compiles for Windows on Arm64, with the runtimes that scripts/prepare-toolchain builds.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ARM64)

cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH checkout)
set(CMAKE_SYSROOT ${checkout}/.cache/toolchain/sysroot)
set(CMAKE_CROSSCOMPILING_EMULATOR ${checkout}/scripts/run-arm64)

set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_ASM_COMPILER clang-19)
set(CMAKE_RC_COMPILER llvm-rc)

# The last two are sound on Windows and needed on Wine, whose printf faults on Arm64 and which
# overwrites x18, the register that native thread-local storage goes through.
foreach(language C CXX ASM)
  set(CMAKE_${language}_COMPILER_TARGET aarch64-w64-mingw32)
  set(CMAKE_${language}_FLAGS_INIT
      "-resource-dir=${checkout}/.cache/toolchain/clang -D__USE_MINGW_ANSI_STDIO=1 -femulated-tls")
endforeach()
string(APPEND CMAKE_CXX_FLAGS_INIT " -stdlib=libc++")

foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-fuse-ld=lld -rtlib=compiler-rt -unwindlib=libunwind -static")
endforeach()
