#pragma once

#include <jni.h>

#include <memory>
#include <type_traits>

namespace pelloran {

// Both ways to delete a reference are legal while a Java exception is pending.
template <void (JNIEnv::*deleteReference)(jobject)>
struct ReferenceDeleter {
  JNIEnv* env;

  void operator()(jobject reference) const noexcept { (env->*deleteReference)(reference); }
};

// Owners of a reference, which may be null: LocalRef<jstring> text(reference, {env}).
template <typename Reference>
using LocalRef =
    std::unique_ptr<std::remove_pointer_t<Reference>, ReferenceDeleter<&JNIEnv::DeleteLocalRef>>;

template <typename Reference>
using GlobalRef =
    std::unique_ptr<std::remove_pointer_t<Reference>, ReferenceDeleter<&JNIEnv::DeleteGlobalRef>>;

}  // namespace pelloran
