#include "jni/array_list_wrapper.h"

#include <cstddef>

#include "jni/class_lookup.h"
#include "jni/conversions.h"
#include "jni/invalid_request.h"
#include "jni/java_exception.h"

namespace pelloran {

ArrayListWrapper::ArrayListWrapper(JNIEnv* requestEnv)
    : env(requestEnv),
      classRef(findClass(env, "java/util/ArrayList")),
      initId(findMethod(env, classRef, "<init>", "(I)V")),
      sizeId(findMethod(env, classRef, "size", "()I")),
      getId(findMethod(env, classRef, "get", "(I)Ljava/lang/Object;")),
      addId(findMethod(env, classRef, "add", "(Ljava/lang/Object;)Z")) {}

std::vector<std::string> ArrayListWrapper::toStringVector(jobject hexOffsets) const {
  const LocalRef<jclass> stringClass(required(env, env->FindClass("java/lang/String")), {env});
  const jint count = checked(env, env->CallIntMethod(hexOffsets, sizeId));

  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(count));
  for (jint index = 0; index < count; ++index) {
    const LocalRef<jobject> element(checked(env, env->CallObjectMethod(hexOffsets, getId, index)),
                                    {env});
    // Generics are erased, so anything may be in the list; and null is an instance of every class.
    if (element == nullptr || env->IsInstanceOf(element.get(), stringClass.get()) == JNI_FALSE) {
      throw InvalidRequest("hexOffsets[" + std::to_string(index) + "] is not a string");
    }
    texts.push_back(toStdString(env, static_cast<jstring>(element.get())));
  }
  return texts;
}

jobject ArrayListWrapper::toArrayList(const std::vector<std::string>& names) const {
  const auto capacity = static_cast<jint>(names.size());
  LocalRef<jobject> list(required(env, env->NewObject(classRef.get(), initId, capacity)), {env});
  for (const std::string& name : names) {
    const LocalRef<jstring> element = toJavaString(env, name);
    checked(env, env->CallBooleanMethod(list.get(), addId, element.get()));
  }
  return list.release();
}

}  // namespace pelloran
