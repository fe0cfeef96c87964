#pragma once

#include <windows.h>

#include <dbghelp.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "engine/up_to_nul.h"

namespace pelloran {

// A SYMBOL_INFO followed by the room into which DbgHelp extends its one-character Name.
class SymbolBuffer {
 public:
  // Wipes the last lookup's answer, and returns the record for the next.
  SYMBOL_INFO* reset() noexcept {
    std::memset(&storage, 0, sizeof storage);
    storage.record.SizeOfStruct = sizeof(SYMBOL_INFO);
    storage.record.MaxNameLen = MAX_SYM_NAME;
    return &storage.record;
  }

  // Valid until the next reset.
  [[nodiscard]] std::string_view name() const {
    const std::string_view bytes(reinterpret_cast<const char*>(&storage), sizeof storage);
    return upToNul(bytes.substr(offsetof(SYMBOL_INFO, Name)));
  }

 private:
  struct Storage {
    SYMBOL_INFO record;
    std::array<char, MAX_SYM_NAME> nameRoom;
  };
  static_assert(sizeof(SYMBOL_INFO) == 88 && sizeof(Storage) == 2088);

  Storage storage{};
};

}  // namespace pelloran
