#pragma once

#include <jni.h>

#include "jni/java_exception.h"
#include "jni/references.h"

namespace pelloran {

// The local reference that this takes on the way lasts until the native call returns.
inline GlobalRef<jclass> findClass(JNIEnv* env, const char* name) {
  jclass local = required(env, env->FindClass(name));
  return {static_cast<jclass>(required(env, env->NewGlobalRef(local))), {env}};
}

inline jmethodID findMethod(JNIEnv* env, const GlobalRef<jclass>& type, const char* name,
                            const char* signature) {
  return required(env, env->GetMethodID(type.get(), name, signature));
}

}  // namespace pelloran
