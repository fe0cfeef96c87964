#include "engine/search_path.h"

#include "tests/unit/stand_in_test.h"

namespace pelloran::test {
namespace {

using SearchPath = StandInTest;

TEST_F(SearchPath, StartsWithTheEnvironmentVariableIfThatFits) {
  const std::string longest(32766, 'x');
  const struct {
    std::optional<std::string> variable;
    std::string callersPath;
    std::string expected;
  } cases[] = {
      {std::nullopt, "", ";"},
      {std::nullopt, "dir", ";dir"},
      {"", "dir", ";dir"},
      {"env", "", "env;"},
      {"srv*cache*server", "dir", "srv*cache*server;dir"},
      {longest, "dir", longest + ";dir"},
      {longest + "x", "dir", ";dir"},
  };
  for (const auto& [variable, callersPath, expected] : cases) {
    kernel().ntSymbolPath = variable;
    EXPECT_EQ(buildSearchPath(callersPath), expected);
  }
}

TEST_F(SearchPath, OfflineKeepsOnePartOfEveryElement) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ";"},
      {"dir", "dir;"},
      {"cache*local", "local;"},
      {"w*x*y*z", "x;"},
      {"a*", ";"},
      {"*b", "b;"},
      {"a**b", ";"},
      {"srv*c1*s1;d2;cache*c3", "c1;d2;c3;"},
      {";a;;b;", ";a;;b;;"},
  };
  for (const auto& [path, expected] : cases) {
    EXPECT_EQ(filterOfflineSearchPath(path), expected) << path;
  }
}

}  // namespace
}  // namespace pelloran::test
