// Records written the way the programs people use write them: their headers, diagrams, times,
// endings and line ends.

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

const std::string kKifuForWindows =
    "# ---- Kifu for Windows V7 V7.70 棋譜ファイル ----\r\n"
    "開始日時：2026/01/02(金) 10:00:00\r\n棋戦：練習対局\r\n手合割：平手　　\r\n"
    "先手：先手の人\r\n後手：後手の人\r\n手数----指手---------消費時間--\r\n"
    "   1 ７六歩(77)   ( 0:01/00:00:01)\r\n   2 ３四歩(33)   ( 0:02/00:00:02)\r\n"
    "   3 ２二角成(88) ( 0:03/00:00:04)\r\n   4 同　銀(31)   ( 0:04/00:00:06)\r\n"
    "   5 ４五角打     ( 0:05/00:00:09)\r\n";

const std::string kDojoHead =
    "#KIF version=2.0 encoding=UTF-8\r\n開始日時：2026/01/02\r\n場所：81Dojo\r\n"
    "持ち時間：15分+60秒\r\n手合割：平手\r\n先手：sente\r\n後手：gote\r\n"
    "手数----指手---------消費時間--\r\n"
    "1   ７六歩(77)   ( 0:3/)\r\n2   ３四歩(33)   ( 0:2/)\r\n3   ２二角成(88)   ( 0:1/)\r\n"
    "4   同　銀(31)   ( 0:4/)\r\n5   ４五角打   ( 0:6/)\r\n";

// The even start as Kifu for Windows draws it when asked for the board.
std::string EvenDiagram(const std::string& gotesKing, const std::string& rank7) {
  return "後手の持駒：なし\r\n  ９ ８ ７ ６ ５ ４ ３ ２ １\r\n+---------------------------+\r\n"
         "|v香v桂v銀v金v" +
         gotesKing +
         "v金v銀v桂v香|一\r\n| ・v飛 ・ ・ ・ ・ ・v角 ・|二\r\n"
         "|v歩v歩v歩v歩v歩v歩v歩v歩v歩|三\r\n| ・ ・ ・ ・ ・ ・ ・ ・ ・|四\r\n"
         "| ・ ・ ・ ・ ・ ・ ・ ・ ・|五\r\n| ・ ・ ・ ・ ・ ・ ・ ・ ・|六\r\n" +
         rank7 +
         "\r\n| ・ 角 ・ ・ ・ ・ ・ 飛 ・|八\r\n| 香 桂 銀 金 玉 金 銀 桂 香|九\r\n"
         "+---------------------------+\r\n先手の持駒：なし\r\n";
}

const std::string kRank7 = "| 歩 歩 歩 歩 歩 歩 歩 歩 歩|七";

std::string WithDiagram(const std::string& diagram) {
  const std::size_t at = kKifuForWindows.find("先手：");
  return kKifuForWindows.substr(0, at) + diagram + kKifuForWindows.substr(at);
}

std::string Ending(const std::string& word) { return "   6 " + word + "   ( 0:0/)\r\n"; }

// The even start as a professional game's CSA record gives it: the nine rows, then the two
// hands, both empty.
const std::string kCsaEvenDiagram =
    "P1-KY-KE-GI-KI-OU-KI-GI-KE-KY\r\nP2 * -HI *  *  *  *  * -KA * \r\n"
    "P3-FU-FU-FU-FU-FU-FU-FU-FU-FU\r\nP4 *  *  *  *  *  *  *  *  * \r\n"
    "P5 *  *  *  *  *  *  *  *  * \r\nP6 *  *  *  *  *  *  *  *  * \r\n"
    "P7+FU+FU+FU+FU+FU+FU+FU+FU+FU\r\nP8 * +KA *  *  *  *  * +HI * \r\n"
    "P9+KY+KE+GI+KI+OU+KI+GI+KE+KY\r\nP+\r\nP-\r\n";

const std::string kCsaPro =
    "V2.2\r\nN+Sato, Yasumitsu\r\nN-Habu, Yoshiharu\r\n"
    "$EVENT:第1期竜王戦七番勝負, 第1局\r\n$START_TIME:2026/01/02 09:00:00\r\n" +
    kCsaEvenDiagram +
    "+\r\n+7776FU\r\nT12\r\n-3334FU\r\nT3\r\n'good move, I think\r\n"
    "+8822UM\r\nT30\r\n-3122GI,T2\r\n+0045KA\r\nT1\r\n%TORYO\r\n";

std::string LoneCr(std::string text) {
  std::string out;
  for (char c : text) {
    if (c != '\n') out += c;
  }
  return out;
}

TEST(RealRecords, ReadAsTheirWritersMeantThem) {
  const std::vector<Accepted> cases = {
      {"Kifu for Windows in Shift_JIS", Format::Kif, Sjis(kKifuForWindows)},
      {"the even start drawn as a diagram", Format::Kifu, WithDiagram(EvenDiagram("玉", kRank7))},
      {"the diagram with Gote's king as 王", Format::Kif,
       Sjis(WithDiagram(EvenDiagram("王", kRank7)))},
      {"81Dojo's Time-up", Format::Kifu, kDojoHead + Ending("Time-up")},
      {"時間切れ", Format::Kifu, kDojoHead + Ending("時間切れ")},
      {"トライ", Format::Kifu, kDojoHead + Ending("トライ")},
      {"宣言勝ち", Format::Kifu, kDojoHead + Ending("宣言勝ち")},
      {"エラー", Format::Kifu, kDojoHead + Ending("エラー")},
      {"any word in the move column", Format::Kifu, kDojoHead + Ending("Abort")},
      {"CSA of a professional game", Format::Csa, kCsaPro},
      {"CSA with a byte-order mark", Format::Csa, "\xEF\xBB\xBF" + kCsaPro},
      {"a comment after a ply, with a comma", Format::Csa,
       "V2.2\nPI\n+\n+7776FU,'so, then\n-3334FU\n+8822UM\n-3122GI\n+0045KA\n"},
      {"KIF with lone CR line ends", Format::Kif, LoneCr(Sjis(kKifuForWindows))},
      {"CSA with lone CR line ends", Format::Csa, LoneCr(kCsaPro)},
  };
  ExpectEachReadsAsTheWorkedRecord(cases);
}

struct Refused {
  const char* what;
  Format format;
  std::string bytes;
  int line;
  int ply;
  const char* reason;
};

// 7g7f 3c3d 2g2f 2a3c 2f2e 3c2e: Gote's knight stands on 2e.
const std::string kKnightOut =
    "V2.2\nPI\n+\n+7776FU\n-3334FU\n+2726FU\n-2133KE\n+2625FU\n-3325KE\n";

std::string MixedUtf8() {
  std::string text = kKifuForWindows;
  for (int i = 0; i < 10; ++i) text += "*コメント\r\n";
  return text + "*caf\xE9\r\n";  // line 23: a Latin-1 byte in a UTF-8 file
}

std::string MixedSjis() {
  std::string text = Sjis(kKifuForWindows);
  for (int i = 0; i < 4; ++i) text += Sjis("*コメント\r\n");
  return text + "*\xEF\xBC\xA1 UTF-8\r\n";  // line 17: a UTF-8 character in a Shift_JIS file
}

TEST(RealRecords, RefusalsNameTheRealCause) {
  const std::string knightRule = "on this board an unpromoted knight may not stand on file 1 or 9";
  const Refused cases[] = {
      {"a knight drop on file 9", Format::Kifu,
       "手合割：平手\r\n   1 ７六歩(77)\r\n   2 ３四歩(33)\r\n   3 ２六歩(27)\r\n"
       "   4 ３三桂(21)\r\n   5 ２五歩(26)\r\n   6 同　桂(33)\r\n   7 同　飛(28)\r\n"
       "   8 ４二銀(31)\r\n   9 ９六桂打\r\n",
       10, 9, knightRule.c_str()},
      {"a knight move to file 1", Format::Csa, kKnightOut + "+6978KI\n-2517KE\n", 11, 8,
       knightRule.c_str()},
      {"a diagram without its hands", Format::Kifu,
       WithDiagram(EvenDiagram("玉", kRank7).substr(std::string("後手の持駒：なし\r\n").size())), 5,
       0, "a position diagram without its nine rows and both hands"},
      {"a stray byte late in a UTF-8 file", Format::Kifu, MixedUtf8(), 23, 0,
       "neither UTF-8 nor Shift_JIS"},
      {"a stray UTF-8 character in a Shift_JIS file", Format::Kif, MixedSjis(), 17, 0,
       "neither UTF-8 nor Shift_JIS"},
      {"moves after a game separator, none read", Format::Csa, "/\nV2.2\nPI\n+\n+7776FU\n", 5, 0,
       "moves found but none read"},
  };
  for (const Refused& c : cases) {
    SgBan ban;
    KifuError error;
    ASSERT_FALSE(Import(c.format, c.bytes, &ban, &error)) << c.what;
    EXPECT_EQ(error.line, c.line) << c.what << ": " << error.reason;
    EXPECT_EQ(error.ply, c.ply) << c.what;
    EXPECT_NE(error.reason.find(c.reason), std::string::npos) << c.what << ": " << error.reason;
  }
}

std::vector<Sashite> Replayed(const std::string& record, SgBan* ban) {
  KqvReport report;
  std::vector<Sashite> plies;
  ReplayKqv(record, ban, &report, &plies, false);
  return plies;
}

// Other readers end a KIF game at a "不成" mark; the programs that write KIF leave it out.
TEST(RealRecords, KifWritesADeclinedPromotionWithoutAMark) {
  SgBan ban;
  const std::vector<Sashite> plies =
      Replayed("# \r\n3\r\n6 6 6 5 0\r\n2 2 2 3 0\r\n7 7 1 1 0\r\n", &ban);
  std::string out;
  KifuError error;
  ASSERT_TRUE(Export(Format::Kifu, plies, ban, &out, &error));
  EXPECT_NE(out.find("   3 ２二角(88)\r\n"), std::string::npos) << out;
  // Both forms read as the same game: the plain one, and 不成 as older exports wrote it.
  const std::string marked =
      "手合割：平手\r\n   1 ７六歩(77)\r\n   2 ３四歩(33)\r\n"
      "   3 ２二角不成(88)\r\n";
  for (const std::string& text : {out, marked}) {
    SgBan back;
    ASSERT_TRUE(Import(Format::Kifu, text, &back, &error)) << error.reason;
    EXPECT_EQ(SaveText(back), SaveText(ban)) << text;
  }
}

// The king taken at ply 5 and dropped back at ply 7 leaves a position with no king in hand;
// without the drop the king stays in hand, which no SFEN can say.
TEST(RealRecords, SfenOfAGameWhoseKingCameBack) {
  const std::string taken =
      "# \r\n7\r\n6 6 6 5 0\r\n2 2 2 3 0\r\n7 7 2 2 0\r\n7 1 6 1 0\r\n2 2 4 0 0\r\n"
      "6 1 7 1 0\r\n";
  SgBan ban;
  std::vector<Sashite> plies = Replayed(taken + "9 0 4 4 0\r\n", &ban);
  ASSERT_EQ(plies.size(), 7u);
  std::string out;
  KifuError error;
  ASSERT_TRUE(Export(Format::Sfen, plies, ban, &out, &error)) << error.reason;
  EXPECT_EQ(out, "lnsgBgsnl/1r5b1/pppppp1pp/6p2/4K4/2P6/PP1PPPPPP/7R1/LNSGKGSNL w - 8\n");
  SgBan held;
  plies = Replayed(taken, &held);
  EXPECT_FALSE(Export(Format::Sfen, plies, held, &out, &error));
  EXPECT_EQ(error.ply, 5);
  EXPECT_EQ(error.reason, "a king in hand has no SFEN form");
}

}  // namespace
