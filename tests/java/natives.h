#pragma once

#include <jni.h>

// Starts the definition of a static native method of a class in the tests' package.
#define NATIVE(Result, Class, method) \
  extern "C" JNIEXPORT Result JNICALL Java_com_corvane_profiler_mireth_windows_##Class##_##method
