// The library's three exports, and the one place where exceptions stop.

#include <jni.h>

#include <exception>
#include <new>
#include <string>

#include "engine/symbol_engine.h"
#include "jni/engine_lock.h"
#include "jni/invalid_request.h"
#include "jni/java_exception.h"
#include "jni/resolve_request.h"
#include "jni/resolve_result_wrapper.h"

namespace pelloran {
namespace {

// A C++ runtime may allocate a thread's exception state on first use, and abort if it cannot. That
// must not be left until the moment when memory has run out and std::bad_alloc is to be thrown.
void prepareThreadForExceptions() noexcept { static_cast<void>(std::uncaught_exceptions()); }

// The error text for the exception being handled. A Java exception has none, and goes on its way.
std::string describeCurrentException() {
  try {
    try {
      throw;
    } catch (const PendingJavaException&) {
      throw;
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const InvalidRequest& error) {
      return error.what();
    } catch (const std::exception& error) {
      return std::string("Internal error: ") + error.what();
    } catch (...) {
      return "Internal error: unknown exception";
    }
  } catch (const std::bad_alloc&) {
    // From the request, or from copying another text. This one is too short to need the heap.
    return "Out of memory";
  }
}

// Returns an error result for the exception being handled, or null with a Java exception pending.
jobject reportCurrentException(JNIEnv* env) noexcept {
  try {
    const std::string error = describeCurrentException();
    return ResolveResultWrapper(env).makeErrorResult(error, {});
  } catch (const PendingJavaException&) {
    return nullptr;
  } catch (...) {
    throwJavaException(env, "java/lang/OutOfMemoryError", "Out of memory");
    return nullptr;
  }
}

}  // namespace
}  // namespace pelloran

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* /*vm*/, void* /*reserved*/) { return JNI_VERSION_1_6; }

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* /*vm*/, void* /*reserved*/) {
  try {
    pelloran::withEngineLock([] { pelloran::symbolEngine.cleanup(); });
  } catch (...) {  // NOLINT(bugprone-empty-catch): without the lock, the destructor cleans up.
  }
}

JNIEXPORT jobject JNICALL Java_com_corvane_profiler_mireth_windows_WindowsVelmarith_doResolve(
    JNIEnv* env, jclass /*type*/, jstring debugHelpPath, jstring searchPath, jstring modulePath,
    jobject hexOffsets, jint imageSize, jbyteArray debugDirectories) {
  pelloran::prepareThreadForExceptions();
  try {
    return pelloran::resolveRequest(env, debugHelpPath, searchPath, modulePath, hexOffsets,
                                    imageSize, debugDirectories);
  } catch (...) {
    return pelloran::reportCurrentException(env);
  }
}

}  // extern "C"
