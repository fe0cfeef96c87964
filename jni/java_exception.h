#pragma once

#include <jni.h>

#include <new>
#include <string_view>

namespace pelloran {

// Unwinds to the exported function while a Java exception is pending, when nearly every JNI call
// is illegal. It is no std::exception, so that no handler for those mistakes it for one.
struct PendingJavaException {};

inline void throwIfPending(JNIEnv* env) {
  if (env->ExceptionCheck() == JNI_TRUE) {
    throw PendingJavaException();
  }
}

// For the result of a call into Java code, which says nothing about whether that code threw.
template <typename T>
T checked(JNIEnv* env, T result) {
  throwIfPending(env);
  return result;
}

// For the result of a JNI function that fails by returning null. Some of them raise no Java
// exception when it is native memory that they lack.
template <typename T>
T* required(JNIEnv* env, T* result) {
  if (result == nullptr) {
    throwIfPending(env);
    throw std::bad_alloc();
  }
  return result;
}

// Raises a Java exception, or leaves pending the one from a failed search for its class. Both texts
// must be followed by a NUL.
void throwJavaException(JNIEnv* env, std::string_view className, std::string_view message) noexcept;

}  // namespace pelloran
