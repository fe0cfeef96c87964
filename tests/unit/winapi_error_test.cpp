#include "engine/winapi_error.h"

#include "tests/unit/stand_in_test.h"

namespace pelloran::test {
namespace {

TEST(WinapiError, AppendsTheCodeInUnsignedDecimal) {
  EXPECT_EQ(winapiError("", 0), ", winapi error code: 0");
  EXPECT_EQ(winapiError("Call", 0xFFFFFFFF), "Call, winapi error code: 4294967295");
}

TEST(WinapiError, KeepsTheMessageWhenMemoryRunsOut) {
  AllocationMeter meter{.plan = {.first = 0}};
  EXPECT_EQ(metered(meter, [] { return winapiError("Call", 5); }), "Call");
}

}  // namespace
}  // namespace pelloran::test
