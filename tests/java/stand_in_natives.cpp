#include "jni/conversions.h"
#include "tests/java/natives.h"
#include "tests/platform/kernel.h"
#include "tests/support/script.h"

using namespace pelloran;
using namespace pelloran::test;

NATIVE(void, StandIn, reset)(JNIEnv*, jclass) { resetPlatform(); }

NATIVE(void, StandIn, sendEvents)(JNIEnv*, jclass) { script().sendsEvents = true; }

NATIVE(void, StandIn, fail)(JNIEnv* env, jclass, jstring function, jint lastError) {
  script().failures[toStdString(env, function)] = static_cast<DWORD>(lastError);
}

NATIVE(void, StandIn, nameSymbols)(JNIEnv* env, jclass, jbyteArray name) {
  // The closure owns a copy of the bytes, as it runs after this call has returned. Bytes also
  // allow names that no Java string could yield.
  script().onSymbol = [bytes = toByteVector(env, name)](std::string& text) {
    text.assign(bytes.begin(), bytes.end());
  };
}

NATIVE(void, StandIn, exhaustMemory)(JNIEnv*, jclass, jboolean exhausted) {
  // Static, because current still points at it after the return.
  static AllocationMeter meter{.plan = {.first = 0, .forGood = true}};
  AllocationMeter::current = exhausted ? &meter : nullptr;
}

NATIVE(jstring, StandIn, takeCalls)(JNIEnv* env, jclass) {
  std::string lines;
  for (const std::string& call : script().takeCalls()) {
    lines += call + "\n";
  }
  return env->NewStringUTF(lines.c_str());
}
