#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kifu/formats.h"
#include "tests/support/save_text.h"

// What the record tests share.

// The worked example as the board saves it: 7g7f 3c3d 8h2b+ 3a2b B*4e.
inline const std::string kWorkedRecord =
    "# \r\n5\r\n6 6 6 5 0\r\n2 2 2 3 0\r\n7 7 1 1 1\r\n2 0 1 1 0\r\n9 2 3 4 0\r\n";

// A text that must read as the worked example.
struct Accepted {
  const char* what;
  Format format;
  std::string bytes;
};

// Each text reads whole, and the board then holds the worked example.
inline void ExpectEachReadsAsTheWorkedRecord(const std::vector<Accepted>& cases) {
  for (const Accepted& c : cases) {
    SgBan ban;
    KifuError error;
    ASSERT_TRUE(Import(c.format, c.bytes, &ban, &error))
        << c.what << ": line " << error.line << ": " << error.reason << ": " << error.text;
    EXPECT_EQ(SaveText(ban), kWorkedRecord) << c.what;
  }
}
