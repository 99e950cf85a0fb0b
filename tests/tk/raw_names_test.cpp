// Names that are not valid UTF-8: shown with \xNN for each stray byte, and back to the bytes.

#include <gtest/gtest.h>

#include <string>

#include "tk/raw_names.h"

namespace {

TEST(RawNames, ShownNamesMapBackToTheirBytes) {
  struct Row {
    const char* bytes;
    const char* shown;
  };
  const Row rows[] = {
      {"caf\xe9.kqv", "caf\\xe9.kqv"},     // Latin-1
      {"\x82\xa0.kqv", "\\x82\\xa0.kqv"},  // Shift_JIS
      {"\xe6\x97.kqv", "\\xe6\\x97.kqv"},  // a cut character
      {"\xc0\xaf", "\\xc0\\xaf"},          // an overlong '/'
      {"棋譜\xff", "棋譜\\xff"},
  };
  for (const Row& row : rows) {
    EXPECT_FALSE(IsUtf8Name(row.bytes)) << row.shown;
    EXPECT_EQ(ShownName(row.bytes), row.shown);
    std::string bytes;
    EXPECT_TRUE(NameBytes(row.shown, &bytes)) << row.shown;
    EXPECT_EQ(bytes, row.bytes) << row.shown;
  }
  std::string bytes;
  EXPECT_TRUE(IsUtf8Name("棋譜\xef\xbf\xbd.kqv"));  // U+FFFD itself is a character
  EXPECT_FALSE(NameBytes("plain\\x.kqv", &bytes));
  EXPECT_EQ(bytes, "plain\\x.kqv");
}

}  // namespace
