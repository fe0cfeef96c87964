#pragma once

#include <jni.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "tests/support/allocation_meter.h"
#include "tests/support/bytes.h"
#include "tests/support/failure_plan.h"

namespace pelloran::test {

using DoResolve = jobject JNICALL(JNIEnv*, jclass, jstring, jstring, jstring, jobject, jint,
                                  jbyteArray);

// The arguments of doResolve; std::nullopt is Java's null.
struct Request {
  using Element = std::variant<std::string, int, std::nullopt_t>;
  using List = std::vector<Element>;

  std::optional<std::string> debugHelpPath = "dbghelp.dll";
  std::optional<std::string> searchPath = "";
  std::optional<std::string> modulePath = "";
  std::optional<List> hexOffsets = List{};
  jint imageSize = 0;
  std::optional<Bytes> debugDirectories = Bytes{};
};

// What the Java caller gets: the fields of a ResolveResult, or an exception.
struct Reply {
  std::optional<std::string> error{};
  std::optional<std::vector<std::string>> names{};
  std::optional<std::string> log{};
  std::optional<std::string> thrown{};

  bool operator==(const Reply&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Reply& reply);

inline Reply success(std::vector<std::string> names, std::optional<std::string> log = {}) {
  return {.names = std::move(names), .log = std::move(log)};
}

inline Reply failure(std::string error, std::optional<std::string> log = {}) {
  return {.error = std::move(error), .log = std::move(log)};
}

// As much of a virtual machine as doResolve needs, for one thread. It ends the program on any
// misuse: a stale or mistyped reference, an illegal call while an exception is pending, a String,
// global reference or pin left behind, or null returned without an exception.
struct FakeJvm {
  Reply call(const Request& request);

  DoResolve* doResolve;

  // Counts the JNI calls that can fail. The nth throws an exception with the text "failure n".
  FailurePlan jniFailures{};
  // Whether those that may do so fail without an exception, as for want of native memory.
  bool failsSilently = false;
  AllocationMeter meter{};
  std::function<void()> onCall{};

  std::size_t peakLocalReferences = 0;
};

}  // namespace pelloran::test
