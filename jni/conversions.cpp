/*
 * Copies strings and byte arrays between Java and C++. Each read goes through an owner whose
 * deleter hands the data back to the virtual machine, so it is released on return and also when
 * making the C++ copy throws.
 */
#include "jni/conversions.h"

#include <memory>

#include "jni/java_exception.h"

namespace pelloran {
namespace {

// Keeps what the virtual machine has pinned or copied until the end of the scope.
template <typename T, typename Release>
std::unique_ptr<T, Release> pinned(JNIEnv* env, T* data, Release release) {
  // On null, required throws before the owner exists, so release has nothing to undo.
  return {required(env, data), release};
}

}  // namespace

std::string toStdString(JNIEnv* env, jstring text) {
  const auto characters = pinned(env, env->GetStringUTFChars(text, nullptr),
                                 [=](const char* data) { env->ReleaseStringUTFChars(text, data); });
  return characters.get();
}

LocalRef<jstring> toJavaString(JNIEnv* env, const std::string& text) {
  return {required(env, env->NewStringUTF(text.c_str())), {env}};
}

std::vector<std::uint8_t> toByteVector(JNIEnv* env, jbyteArray array) {
  const jsize length = env->GetArrayLength(array);
  const auto elements = pinned(env, env->GetByteArrayElements(array, nullptr),
                               [=](jbyte* data) { env->ReleaseByteArrayElements(array, data, 0); });
  return {elements.get(), elements.get() + length};
}

}  // namespace pelloran
