#pragma once

#include <jni.h>

#include <string>

#include "jni/references.h"

namespace pelloran {

// WindowsVelmarith.ResolveResult, for one native call on its own thread. Both shapes come as local
// references, and in both an empty log becomes null.
class ResolveResultWrapper {
 public:
  explicit ResolveResultWrapper(JNIEnv* requestEnv);
  virtual ~ResolveResultWrapper() = default;

  [[nodiscard]] jobject makeErrorResult(const std::string& error, const std::string& log) const;
  [[nodiscard]] jobject makeSuccessResult(jobject names, const std::string& log) const;

 private:
  [[nodiscard]] jobject makeResult(jstring error, jobject names, const std::string& log) const;

  JNIEnv* env;
  GlobalRef<jclass> classRef;
  jmethodID initId;
};

}  // namespace pelloran
