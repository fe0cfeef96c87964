#pragma once

#include <jni.h>

#include <cstdint>
#include <string>
#include <vector>

#include "jni/references.h"

namespace pelloran {

// Text crosses as the virtual machine's modified UTF-8, unconverted in both directions. No argument
// may be null. A failed JNI call throws PendingJavaException or std::bad_alloc.

std::string toStdString(JNIEnv* env, jstring text);

LocalRef<jstring> toJavaString(JNIEnv* env, const std::string& text);

std::vector<std::uint8_t> toByteVector(JNIEnv* env, jbyteArray array);

}  // namespace pelloran
