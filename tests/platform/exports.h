#pragma once

#include <jni.h>

#include "tests/support/fake_jvm.h"

extern "C" pelloran::test::DoResolve
    Java_com_corvane_profiler_mireth_windows_WindowsVelmarith_doResolve;

namespace pelloran::test {

// The native method, in a program that the library's objects are linked into.
inline constexpr DoResolve* linkedDoResolve =
    Java_com_corvane_profiler_mireth_windows_WindowsVelmarith_doResolve;

}  // namespace pelloran::test
