#pragma once

#include <jni.h>

#include <string>
#include <vector>

#include "jni/references.h"

namespace pelloran {

// java.util.ArrayList, for one native call on its own thread. However long a list is, only one of
// its elements has a local reference at a time.
class ArrayListWrapper {
 public:
  explicit ArrayListWrapper(JNIEnv* requestEnv);
  virtual ~ArrayListWrapper() = default;

  // Reads the request's offsets. Throws InvalidRequest for an element that is null or no String.
  [[nodiscard]] std::vector<std::string> toStringVector(jobject hexOffsets) const;

  // Returns a local reference.
  [[nodiscard]] jobject toArrayList(const std::vector<std::string>& names) const;

 private:
  JNIEnv* env;
  GlobalRef<jclass> classRef;
  jmethodID initId;
  jmethodID sizeId;
  jmethodID getId;
  jmethodID addId;
};

}  // namespace pelloran
