#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kifu/encoding.h"
#include "kifu/formats.h"
#include "kifu/kqv.h"
#include "tests/kifu/fixtures.h"
#include "tests/kifu/sjis.h"
#include "tests/support/save_text.h"

namespace {

// The game of a USI line, written as KI2u.
std::string Ki2Of(const std::string& usi) {
  SgBan game;
  KifuError error;
  EXPECT_TRUE(Import(Format::Usi, usi, &game, &error)) << error.reason << ": " << error.text;
  SgBan replayed;
  KqvReport report;
  std::vector<Sashite> plies;
  ReplayKqv(SaveText(game), &replayed, &report, &plies, false);
  std::string out;
  EXPECT_TRUE(Export(Format::Ki2u, plies, replayed, &out, &error)) << error.reason;
  SgBan back;
  EXPECT_TRUE(Import(Format::Ki2u, out, &back, &error)) << error.reason << ": " << error.text;
  EXPECT_EQ(SaveText(back), SaveText(game)) << out;
  return out;
}

struct Written {
  const char* what;
  const char* usi;
  const char* ki2;  // the plies after the header
};

// A relative word only where two pieces of the kind could reach the square, the mover's own
// left and right, and 打 only where a piece on the board could go there too.
TEST(Ki2, RelativeWordsOnlyWhereTwoPiecesCouldReach) {
  const Written cases[] = {
      {"no word needed", "position startpos moves 7g7f 3c3d 8h2b+ 3a2b B*4e",
       "▲７六歩 △３四歩 ▲２二角成 △同　銀 ▲４五角\r\n"},
      {"left, on each side's own left", "position startpos moves 6i5h 4a5b",
       "▲５八金左 △５二金左\r\n"},
      {"right, on each side's own right", "position startpos moves 4i5h 6a5b",
       "▲５八金右 △５二金右\r\n"},
      {"how it moves before where it stands", "position startpos moves 6i5h 4a4b 4i4h",
       "▲５八金左 △４二金 ▲４八金上\r\n"},
      {"straight", "position startpos moves 4g4f 4a4b 6i5h 4b3b 4i4h 3b4b 4h4g",
       "▲４六歩 △４二金 ▲５八金左 △３二金 ▲４八金上 △４二金\r\n▲４七金直\r\n"},
      {"declined promotion and a drop another piece could make",
       "position startpos moves 7g7f 3c3d 7f7e 3d3e 7e7d 3e3f 7d7c 3f3g+ P*6f",
       "▲７六歩 △３四歩 ▲７五歩 △３五歩 ▲７四歩 △３六歩\r\n▲７三歩不成 △３七歩成 "
       "▲６六歩打\r\n"},
  };
  for (const Written& c : cases) {
    EXPECT_EQ(Ki2Of(c.usi), std::string("手合割：平手\r\n") + c.ki2) << c.what;
  }
}

// As Kifu for Windows writes KI2: its header, the plies in padded columns, the ending line.
const std::string kKakinoki =
    "開始日時：2026/01/02(金) 10:00:00\r\n棋戦：練習対局\r\n手合割：平手　　\r\n"
    "先手：先手の人\r\n後手：後手の人\r\n\r\n"
    "▲７六歩    △３四歩    ▲２二角成  △同　銀    ▲４五角打  \r\nまで5手で先手の勝ち\r\n";

TEST(Ki2, ReadsRecordsAsWritersWriteThem) {
  const std::pair<const char*, std::string> cases[] = {
      {"Kifu for Windows in Shift_JIS", Sjis(kKakinoki)},
      {"marks of another font, no blanks, 同 without a space",
       "手合割：平手\n☗７六歩☖３四歩☗２二角成☖同銀☗４五角\n"},
      {"the even start drawn as a diagram",
       "後手の持駒：なし\r\n  ９ ８ ７ ６ ５ ４ ３ ２ １\r\n+---------------------------+\r\n"
       "|v香v桂v銀v金v玉v金v銀v桂v香|一\r\n| ・v飛 ・ ・ ・ ・ ・v角 ・|二\r\n"
       "|v歩v歩v歩v歩v歩v歩v歩v歩v歩|三\r\n| ・ ・ ・ ・ ・ ・ ・ ・ ・|四\r\n"
       "| ・ ・ ・ ・ ・ ・ ・ ・ ・|五\r\n| ・ ・ ・ ・ ・ ・ ・ ・ ・|六\r\n"
       "| 歩 歩 歩 歩 歩 歩 歩 歩 歩|七\r\n| ・ 角 ・ ・ ・ ・ ・ 飛 ・|八\r\n"
       "| 香 桂 銀 金 玉 金 銀 桂 香|九\r\n+---------------------------+\r\n先手の持駒：なし\r\n"
       "先手番\r\n▲７六歩 △３四歩 ▲２二角成 △同　銀 ▲４五角\r\n"},
      {"the relative word given where none is needed",
       "▲７六歩 △３四歩 ▲２二角右成 △同銀上 ▲４五角打\r\n"},
  };
  for (const auto& [what, bytes] : cases) {
    SgBan ban;
    KifuError error;
    ASSERT_TRUE(Import(Format::Ki2, bytes, &ban, &error))
        << what << ": line " << error.line << ": " << error.reason << ": " << error.text;
    EXPECT_EQ(SaveText(ban), kWorkedRecord) << what;
  }
}

TEST(Ki2, WordsThatNameNoOnePieceAreErrors) {
  const std::pair<std::string, const char*> cases[] = {
      {"▲５八金\r\n", "the words do not name one piece that can move there"},
      {"▲５八金直\r\n", "the words do not name one piece that can move there"},
      {"▲５五金\r\n", "a drop of a kind not in hand"},
      {"▲７六歩 △３四歩 ▲７五金\r\n", "a drop of a kind not in hand"},
      {"▲７六歩 △３四歩 ▲７六\r\n", "an unknown piece name"},
  };
  for (const auto& [bytes, reason] : cases) {
    SgBan ban;
    KifuError error;
    ASSERT_FALSE(Import(Format::Ki2u, bytes, &ban, &error)) << bytes;
    EXPECT_NE(error.reason.find(reason), std::string::npos) << bytes << ": " << error.reason;
    EXPECT_EQ(error.line, 1) << bytes;
  }
}

// A mark that starts no square ends the game before any move; a header line after it that
// holds a ply would be written before the moves, where it reads as moves none of which is read.
TEST(Ki2, AGameEndedBeforeItsFirstMoveWithAPlyAfterItIsRefused) {
  Kifu kifu;
  KifuError error;
  EXPECT_FALSE(ReadKifu(Format::Ki2u, "手合割：平手\r\n▲投了\r\n先手：▲７六歩\r\n", &kifu, &error));
  EXPECT_EQ(error.line, 3);
  EXPECT_EQ(error.reason, "moves found but none read");
}

}  // namespace
