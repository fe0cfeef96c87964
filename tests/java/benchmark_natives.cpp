/*
 * Supplies a Java benchmark with a baseline and a memory meter. One native registers a lookup that
 * only copies a fixed name, another runs the JNI calls of a request in a bare loop, and the last
 * two bracket a stretch of code whose allocations are to be measured. The name and the meter are
 * globals that carry state from one native call to the next.
 */
#include <windows.h>

#include <dbghelp.h>

#include <bit>
#include <cstddef>
#include <cstring>

#include "engine/debug_help_api.h"
#include "engine/symbol_buffer.h"
#include "jni/conversions.h"
#include "tests/java/natives.h"
#include "tests/platform/kernel.h"
#include "tests/support/allocation_meter.h"

using namespace pelloran;
using namespace pelloran::test;

namespace {

std::string symbolName;
AllocationMeter meter;

// Gives the same name for every address. It leaves the displacement unwritten, which lets bareLoop
// pass null for it.
BOOL instantLookup(HANDLE, DWORD64, DWORD64*, SYMBOL_INFO* symbol) {
  // Goes by the offset of Name, as the array is declared with one element and the text runs on
  // past it.
  std::memcpy(reinterpret_cast<char*>(symbol) + offsetof(SYMBOL_INFO, Name), symbolName.c_str(),
              symbolName.size() + 1);
  return TRUE;
}

}  // namespace

NATIVE(void, Benchmark, useInstantLookups)(JNIEnv* env, jclass, jstring name) {
  symbolName = toStdString(env, name);
  kernel().libraries["dbghelp.dll"]["SymFromAddr"] = std::bit_cast<FARPROC>(&instantLookup);
}

NATIVE(jobject, Benchmark, bareLoop)(JNIEnv* env, jclass, jobject offsets) {
  jclass stringClass = env->FindClass("java/lang/String");
  jclass listClass = env->FindClass("java/util/ArrayList");
  jmethodID get = env->GetMethodID(listClass, "get", "(I)Ljava/lang/Object;");
  jmethodID add = env->GetMethodID(listClass, "add", "(Ljava/lang/Object;)Z");
  const jint count = env->CallIntMethod(offsets, env->GetMethodID(listClass, "size", "()I"));
  // The results of this check and those in the loop are ignored, so the calls are made but nothing
  // branches on them.
  env->ExceptionCheck();
  jobject names = env->NewObject(listClass, env->GetMethodID(listClass, "<init>", "(I)V"), count);

  SymbolBuffer symbol;
  for (jint index = 0; index < count; ++index) {
    auto* offset = static_cast<jstring>(env->CallObjectMethod(offsets, get, index));
    env->ExceptionCheck();
    env->IsInstanceOf(offset, stringClass);
    // The inner call runs first, so the characters are obtained and given back at once, without
    // being read.
    env->ReleaseStringUTFChars(offset, env->GetStringUTFChars(offset, nullptr));
    // Without this, the local references would pile up with the length of the list.
    env->DeleteLocalRef(offset);

    SYMBOL_INFO* record = symbol.reset();
    DebugHelpApi::SymFromAddr(nullptr, 0, nullptr, record);

    jstring name = env->NewStringUTF(record->Name);
    env->CallBooleanMethod(names, add, name);
    env->ExceptionCheck();
    env->DeleteLocalRef(name);
  }
  return names;
}

NATIVE(void, Benchmark, startMeter)(JNIEnv*, jclass) {
  // Cleared before it becomes current, so figures from an earlier run do not carry over.
  meter = {};
  AllocationMeter::current = &meter;
}

NATIVE(jlongArray, Benchmark, stopMeter)(JNIEnv* env, jclass) {
  // Detached first, so that building the result array is not measured.
  AllocationMeter::current = nullptr;
  const jlong values[] = {meter.peakBytes, meter.liveBytes};
  jlongArray array = env->NewLongArray(2);
  env->SetLongArrayRegion(array, 0, 2, values);
  return array;
}
