// A record's format told from its text alone, as a paste comes.

#include "kifu/sniff.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FormatOfText, EachFormatIsToldByItsFirstLinesThatSaySomething) {
  const struct {
    const char* name;
    std::string text;
    bool kqv;
    Format format;
  } rows[] = {
      {"kqv", "# \r\n2\r\n6 6 6 5 0\r\n2 2 2 3 0\r\n", true, Format::Kif},
      {"kqv without moves", "#\n0\n", true, Format::Kif},
      {"usi", "position startpos moves 7g7f\n", false, Format::Usi},
      {"usi from a position", "position sfen 4k4/9/9/9/9/9/9/9/4K4 b G 1 moves G*5b\n", false,
       Format::Usi},
      {"sfen", "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1\n", false,
       Format::Sfen},
      {"sfen named", "sfen 4k4/9/9/9/9/9/9/9/4K4 b G 1", false, Format::Sfen},
      {"csa", "'comment\nV2.2\nN+sente\nPI\n+\n+7776FU\n", false, Format::Csa},
      {"csa moves only", "+7776FU\n-3334FU\n", false, Format::Csa},
      {"csa diagram", "P1-KY-KE-GI-KI-OU-KI-GI-KE-KY\n", false, Format::Csa},
      {"kif", "手合割：平手\n手数----指手---------消費時間--\n   1 ７六歩(77)\n", false,
       Format::Kif},
      {"kif with a byte-order mark", "\xEF\xBB\xBF   1 ７六歩(77)\n", false, Format::Kif},
      {"kif header only", "先手：羽生\n後手：谷川\n", false, Format::Kif},
      {"kif diagram", "後手の持駒：なし\n  ９ ８ ７ ６ ５ ４ ３ ２ １\n", false, Format::Kif},
      {"ki2", "手合割：平手\n▲７六歩    △３四歩\n", false, Format::Ki2u},
      {"ki2 with the other marks", "▼７六歩▽３四歩\n", false, Format::Ki2u},
      {"a kif comment that names a move", "*▲７六歩 が本筋\n   1 ７六歩(77)\n", false, Format::Kif},
      {"words", "hello, world\n", false, Format::Kif},
      {"a hash then words", "# not a record\n", false, Format::Kif},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const TextFormat found = FormatOfText(row.text);
    EXPECT_EQ(found.kqv, row.kqv);
    if (!row.kqv) {
      EXPECT_EQ(FormatName(found.format), std::string(FormatName(row.format)));
    }
  }
}

}  // namespace
