/*
 * Finds the exception class by name and throws it, skipping ThrowNew when the lookup gives null.
 */
#include "jni/java_exception.h"

namespace pelloran {

void throwJavaException(JNIEnv* env, std::string_view className,
                        std::string_view message) noexcept {
  if (jclass type = env->FindClass(className.data())) {
    env->ThrowNew(type, message.data());
  }
}

}  // namespace pelloran
