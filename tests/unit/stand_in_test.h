#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/result.h"
#include "engine/symbol_engine.h"
#include "tests/platform/kernel.h"
#include "tests/support/script.h"

namespace pelloran::test {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

using Strings = std::vector<std::string>;

class StandInTest : public testing::Test {
 protected:
  void TearDown() override { resetPlatform(); }
};

class InitializedEngineTest : public StandInTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(symbolEngine.initialize("dbghelp.dll", "", true, true).succeeded());
    script().takeCalls();
  }
};

template <typename T>
std::string errorOf(const Result<T>& result) {
  return result.succeeded() ? "no error" : *result.error();
}

}  // namespace pelloran::test
