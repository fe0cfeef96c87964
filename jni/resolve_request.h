#pragma once

#include <jni.h>

namespace pelloran {

// Carries one doResolve call from its arguments to a local reference to its ResolveResult.
// A failed engine step gives an error result. All else throws: InvalidRequest, before the engine is
// touched; PendingJavaException; and whatever the standard library throws.
jobject resolveRequest(JNIEnv* env, jstring javaDebugHelpPath, jstring javaSearchPath,
                       jstring javaModulePath, jobject hexOffsets, jint imageSize,
                       jbyteArray debugDirectories);

}  // namespace pelloran
