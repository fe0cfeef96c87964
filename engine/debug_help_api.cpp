#include "engine/debug_help_api.h"

#include <bit>

#include "engine/winapi_error.h"

namespace pelloran {
namespace {

template <typename Function>
void loadDebugHelpFunction(HMODULE library, const char* name, Function*& entry,
                           Result<void>& status) {
  if (!status.succeeded()) {
    return;
  }
  entry = std::bit_cast<Function*>(GetProcAddress(library, name));
  if (entry == nullptr) {
    status = Result<void>::failure(winapiError(describeCall("GetProcAddress", name)));
  }
}

}  // namespace

Result<void> loadDebugHelpFunctions(HMODULE library) {
  auto status = Result<void>::success();
#define PELLORAN_BIND_ENTRY(name) loadDebugHelpFunction(library, #name, DebugHelpApi::name, status);
  PELLORAN_DEBUG_HELP_FUNCTIONS(PELLORAN_BIND_ENTRY)
#undef PELLORAN_BIND_ENTRY
  return status;
}

}  // namespace pelloran
