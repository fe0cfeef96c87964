#include "jni/text.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace pelloran {
namespace {

TEST(Text, EndsWithNeedsTheSuffixAndItsTrueLength) {
  EXPECT_TRUE(endsWith("abc", "bc", 2));
  EXPECT_TRUE(endsWith("abc", "", 0));
  EXPECT_FALSE(endsWith("abc", "ab", 2));
  EXPECT_FALSE(endsWith("abc", "bc", 1));
  EXPECT_FALSE(endsWith("b", "bc", 2));
}

TEST(Text, ConvertsBothWaysWithEachSurrogateByItself) {
  const std::pair<std::u16string, std::string> cases[] = {
      {u"", ""},
      {u"\x7F\x80\x7FF", "\x7F\xC2\x80\xDF\xBF"},
      {u"\x800\xFFFF", "\xE0\xA0\x80\xEF\xBF\xBF"},
      {u"\xD83D\xDE00", "\xED\xA0\xBD\xED\xB8\x80"},
  };
  for (const auto& [wide, utf8] : cases) {
    EXPECT_EQ(wideToUtf8(wide), utf8);
    EXPECT_EQ(utf8ToWide(utf8), wide);
  }
  EXPECT_EQ(utf8ToWide("\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"), u"\xD83D\xDE00\xDBFF\xDFFF");
}

TEST(Text, RejectsMalformedUtf8) {
  for (const char* utf8 : {"\x80", "\xC2\x7F", "\xC2\xC0", "a\xE0\xA0", "\xF4\x90\x80\x80",
                           "\xF8\x88\x80\x80\x80", "\xFF"}) {
    EXPECT_THROW(utf8ToWide(utf8), std::range_error) << testing::PrintToString(utf8);
  }
}

}  // namespace
}  // namespace pelloran
