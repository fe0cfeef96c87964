/*
 * Checks which texts parseHexOffset turns into a signed 32-bit number, and which it rejects as
 * having no digit or as being out of range.
 */
#include "jni/hex_offset.h"

#include <gmock/gmock.h>

#include <string>

#include "jni/invalid_request.h"

namespace pelloran {
namespace {

void expectRejected(const std::string& text, const std::string& reason) {
  EXPECT_THAT([&] { parseHexOffset(text); },
              testing::ThrowsMessage<InvalidRequest>(reason + " '" + text + "'"));
}

// The prefix counts once: "0x0x1" is the 0 before the second x.
TEST(HexOffset, IsReadUpToTheFirstOtherCharacter) {
  const std::pair<const char*, std::int32_t> cases[] = {
      {"0", 0},
      {"1f", 0x1F},
      {"0X1F", 0x1F},
      {" \t\n\v\f\r+0x1f", 0x1F},
      {"1fzz", 0x1F},
      {"0x0x1", 0},
      {"000000000000000000001", 1},
      {"-10", -16},
      {"7fffffff", INT32_MAX},
      {"-0x80000000", INT32_MIN},
  };
  for (const auto& [text, offset] : cases) {
    EXPECT_EQ(parseHexOffset(text), offset) << text;
  }
}

// A bare "0x" is an error, not the 0 that it begins with.
TEST(HexOffset, NeedsADigit) {
  for (const char* text : {"", "  ", "zz", "0x", "0xg", "-", "+-1", "--1", "- 1", "0x-1"}) {
    expectRejected(text, "Invalid offset");
  }
}

// The first two are one past either limit. "100000000" is 2^32, which would pass for 0 if cut to
// 32 bits.
TEST(HexOffset, MustFitInASigned32BitNumber) {
  for (const char* text : {"80000000", "-80000001", "100000000", " 10000000000000001zz"}) {
    expectRejected(text, "Offset out of range");
  }
}

}  // namespace
}  // namespace pelloran
