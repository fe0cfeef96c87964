/*
 * Builds the Java result object through a single constructor that takes the error, the names and
 * the log. An error result passes null for the names and a success result passes null for the
 * error.
 */
#include "jni/resolve_result_wrapper.h"

#include "jni/class_lookup.h"
#include "jni/conversions.h"
#include "jni/java_exception.h"

namespace pelloran {

// The class reference must be declared ahead of the method ID, as members initialize in
// declaration order and findMethod uses it.
ResolveResultWrapper::ResolveResultWrapper(JNIEnv* requestEnv)
    : env(requestEnv),
      classRef(
          findClass(env, "com/corvane/profiler/mireth/windows/WindowsVelmarith$ResolveResult")),
      initId(findMethod(env, classRef, "<init>",
                        "(Ljava/lang/String;Ljava/util/ArrayList;Ljava/lang/String;)V")) {}

jobject ResolveResultWrapper::makeErrorResult(const std::string& error,
                                              const std::string& log) const {
  // The temporary that owns the Java string lives to the end of the full expression, so its
  // reference stays valid throughout makeResult.
  return makeResult(toJavaString(env, error).get(), nullptr, log);
}

jobject ResolveResultWrapper::makeSuccessResult(jobject names, const std::string& log) const {
  return makeResult(nullptr, names, log);
}

jobject ResolveResultWrapper::makeResult(jstring error, jobject names,
                                         const std::string& log) const {
  const LocalRef<jstring> javaLog = log.empty() ? LocalRef<jstring>() : toJavaString(env, log);
  return required(env, env->NewObject(classRef.get(), initId, error, names, javaLog.get()));
}

}  // namespace pelloran
