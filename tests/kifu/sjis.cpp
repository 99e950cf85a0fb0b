#include "tests/kifu/sjis.h"

#include <gtest/gtest.h>

#include "kifu/encoding.h"

std::string Sjis(const std::string& utf8) {
  std::string out;
  std::size_t bad = 0;
  EXPECT_TRUE(Utf8ToCp932(utf8, &out, &bad));
  return out;
}
