// A game's time control in each format's header words.

#include "kifu/time_limit.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeLimit, AsEachFormatSpellsIt) {
  struct Row {
    Format format;
    std::int64_t main, byoyomi, increment;
    const char* text;
    const char* byoyomiText;
  };
  const Row rows[] = {
      {Format::Kif, 600000, 30000, 0, "10分", "30秒"},
      {Format::Kif, 5400000, 0, 0, "1時間30分", ""},
      {Format::Kif, 3600000, 0, 0, "1時間", ""},
      {Format::Kif, 3630000, 0, 0, "1時間0分30秒", ""},
      {Format::Kif, 150000, 60000, 0, "2分30秒", "1分"},
      {Format::Kif, 45000, 0, 5000, "45秒+5秒", ""},
      {Format::Csa, 600000, 30000, 0, "00:10+30", ""},
      {Format::Csa, 5400000, 0, 0, "01:30+00", ""},
      {Format::Csa, 0, 30000, 0, "00:00+30", ""},
      {Format::Csa, 150000, 0, 0, "", ""},
      {Format::Csa, 180000, 0, 2000, "", ""},
  };
  for (const Row& row : rows) {
    const TimeLimitText text = TimeLimitOf(row.format, row.main, row.byoyomi, row.increment);
    EXPECT_EQ(text.main, row.text) << row.text;
    EXPECT_EQ(text.byoyomi, row.byoyomiText) << row.text;
  }
}

}  // namespace
