/*
 * Takes one request through its stages: the Java arguments are checked and copied into C++ values,
 * the engine is initialized, the module's image info is obtained, and the offsets are resolved to
 * names. Each engine stage yields a Result, and the first that holds an error ends the request
 * with its own error and log. The engine lock is taken anew for each stage and released in
 * between, so requests on other threads may interleave.
 */
#include "jni/resolve_request.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/module_image_info.h"
#include "engine/symbol_engine.h"
#include "jni/array_list_wrapper.h"
#include "jni/conversions.h"
#include "jni/engine_lock.h"
#include "jni/hex_offset.h"
#include "jni/invalid_request.h"
#include "jni/resolve_result_wrapper.h"

namespace pelloran {
namespace {

void rejectNull(jobject argument, const char* name) {
  if (argument == nullptr) {
    throw InvalidRequest("Null argument '" + std::string(name) + "'");
  }
}

std::vector<std::int32_t> parseOffsets(const std::vector<std::string>& texts) {
  std::vector<std::int32_t> offsets;
  offsets.reserve(texts.size());
  for (const std::string& text : texts) {
    offsets.push_back(parseHexOffset(text));
  }
  return offsets;
}

// The check and the initialization share one hold of the lock, so two threads cannot both find the
// engine uninitialized. Once it is initialized, the paths of later requests have no effect.
Result<void> initializeOnce(const std::string& debugHelpPath, const std::string& searchPath) {
  return withEngineLock([&] {
    return symbolEngine.isInitialized()
               ? Result<void>::success()
               : symbolEngine.initialize(debugHelpPath, searchPath, /*allowSymbolServer=*/true,
                                         /*debug=*/true);
  });
}

// Prefers the image size and debug directories from the caller. If makeImageInfo does not accept
// them, its error is dropped and the module file is read instead, and that result counts.
Result<ModuleImageInfo> obtainImageInfo(const std::string& modulePath, jint imageSize,
                                        std::vector<std::uint8_t> debugDirectories) {
  if (auto supplied = makeImageInfo(imageSize, std::move(debugDirectories)); supplied.succeeded()) {
    return supplied;
  }
  return withEngineLock([&] { return SymbolEngine::readModuleImageInfo(modulePath); });
}

// The names take over the storage of the offset texts, of which there were as many: in a large
// request, touching fresh pages is most of what the library adds to the time.
std::vector<std::string> takeNames(std::vector<ResolvedName> resolved,
                                   std::vector<std::string> spentTexts) {
  std::vector<std::string> names = std::move(spentTexts);
  // Destroys the old texts but keeps the capacity, so the reserve below has nothing to allocate
  // when the counts match.
  names.clear();
  names.reserve(resolved.size());
  for (ResolvedName& entry : resolved) {
    names.push_back(std::move(entry.text));
  }
  return names;
}

}  // namespace

jobject resolveRequest(JNIEnv* env, jstring javaDebugHelpPath, jstring javaSearchPath,
                       jstring javaModulePath, jobject hexOffsets, jint imageSize,
                       jbyteArray debugDirectories) {
  rejectNull(javaDebugHelpPath, "debugHelpPath");
  rejectNull(javaSearchPath, "searchPath");
  rejectNull(javaModulePath, "modulePath");
  rejectNull(hexOffsets, "hexOffsets");
  rejectNull(debugDirectories, "debugDirectories");

  const std::string debugHelpPath = toStdString(env, javaDebugHelpPath);
  const std::string searchPath = toStdString(env, javaSearchPath);
  const std::string modulePath = toStdString(env, javaModulePath);
  const ArrayListWrapper lists(env);
  // Not const, because takeNames consumes the vector at the end. The offsets must be parsed before
  // that.
  std::vector<std::string> offsetTexts = lists.toStringVector(hexOffsets);
  const std::vector<std::int32_t> offsets = parseOffsets(offsetTexts);
  const ResolveResultWrapper results(env);

  const auto initialized = initializeOnce(debugHelpPath, searchPath);
  if (const std::string* error = initialized.error()) {
    return results.makeErrorResult(*error, initialized.log());
  }

  // The byte array is copied while the argument is evaluated, before obtainImageInfo can take the
  // lock, under which no JNI call may be made.
  const auto image = obtainImageInfo(modulePath, imageSize, toByteVector(env, debugDirectories));
  if (const std::string* error = image.error()) {
    return results.makeErrorResult(*error, image.log());
  }

  // Not const, so that the names can be moved out below. The log is a separate part and is still
  // read after that.
  auto resolved =
      withEngineLock([&] { return symbolEngine.resolve(offsets, modulePath, *image.value()); });
  if (const std::string* error = resolved.error()) {
    return results.makeErrorResult(*error, resolved.log());
  }

  const auto names = takeNames(std::move(*resolved.value()), std::move(offsetTexts));
  return results.makeSuccessResult(lists.toArrayList(names), resolved.log());
}

}  // namespace pelloran
