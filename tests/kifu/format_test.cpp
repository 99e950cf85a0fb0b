#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kifu/encoding.h"
#include "kifu/formats.h"
#include "kifu/kqv.h"
#include "tests/kifu/fixtures.h"

namespace {

std::string ExportOf(const std::string& record, Format format) {
  SgBan ban;
  KqvReport report;
  std::vector<Sashite> plies;
  ReplayKqv(record, &ban, &report, &plies, false);
  std::string out;
  KifuError error;
  EXPECT_TRUE(Export(format, plies, ban, &out, &error)) << error.reason;
  return out;
}

TEST(Export, WorkedExampleInEveryFormat) {
  const std::string kifu =
      "手合割：平手\r\n手数----指手---------消費時間--\r\n"
      "   1 ７六歩(77)\r\n   2 ３四歩(33)\r\n   3 ２二角成(88)\r\n   4 同　銀(31)\r\n"
      "   5 ４五角打\r\n";
  EXPECT_EQ(ExportOf(kWorkedRecord, Format::Kifu), kifu);
  std::string sjis;
  std::size_t bad = 0;
  ASSERT_TRUE(Utf8ToCp932(kifu, &sjis, &bad));
  EXPECT_EQ(ExportOf(kWorkedRecord, Format::Kif), sjis);
  EXPECT_EQ(ExportOf(kWorkedRecord, Format::Csa),
            "V2.2\nPI\n+\n+7776FU\n-3334FU\n+8822UM\n-3122GI\n+0045KA\n");
  EXPECT_EQ(ExportOf(kWorkedRecord, Format::Usi),
            "position startpos moves 7g7f 3c3d 8h2b+ 3a2b B*4e\n");
  EXPECT_EQ(ExportOf(kWorkedRecord, Format::Sfen),
            "lnsgkg1nl/1r5s1/pppppp1pp/6p2/5B3/2P6/PP1PPPPPP/7R1/LNSGKGSNL w b 6\n");
}

TEST(Export, EmptyGame) {
  const std::string empty = "# \r\n0\r\n";
  EXPECT_EQ(ExportOf(empty, Format::Usi), "position startpos\n");
  EXPECT_EQ(ExportOf(empty, Format::Csa), "V2.2\nPI\n+\n");
  EXPECT_EQ(ExportOf(empty, Format::Sfen),
            "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1\n");
}

// The king left en prise, taken and dropped on (4,4) at ply 7.
const std::string kKingDrop =
    "# \r\n7\r\n6 6 6 5 0\r\n2 2 2 3 0\r\n7 7 2 2 0\r\n7 1 6 1 0\r\n2 2 4 0 0\r\n"
    "6 1 7 1 0\r\n9 0 4 4 0\r\n";

TEST(Export, KingDropHasNoUsiForm) {
  SgBan ban;
  KqvReport report;
  std::vector<Sashite> plies;
  ReplayKqv(kKingDrop, &ban, &report, &plies, false);
  ASSERT_EQ(plies.size(), 7u);
  std::string out = "untouched";
  KifuError error;
  EXPECT_FALSE(Export(Format::Usi, plies, ban, &out, &error));
  EXPECT_EQ(error.ply, 7);
  EXPECT_EQ(error.reason, "a king drop has no USI form");
  EXPECT_EQ(out, "untouched");
  // KIF and CSA write it.
  EXPECT_NE(ExportOf(kKingDrop, Format::Kifu).find("   7 ５五玉打\r\n"), std::string::npos);
  EXPECT_NE(ExportOf(kKingDrop, Format::Csa).find("+0055OU\n"), std::string::npos);
}

TEST(Export, SfenPromotedPiecesAndHandsInConventionalOrder) {
  // Sente's file-0 pawn takes the pawn, the lance (promoting) and the knight: P, L, N in hand.
  const std::string raid =
      "# \r\n11\r\n0 6 0 5 0\r\n7 1 6 1 0\r\n0 5 0 4 0\r\n6 1 7 1 0\r\n0 4 0 3 0\r\n"
      "7 1 6 1 0\r\n0 3 0 2 0\r\n6 1 7 1 0\r\n0 2 0 1 0\r\n7 1 6 1 0\r\n0 1 0 0 1\r\n";
  EXPECT_EQ(ExportOf(raid, Format::Sfen),
            "lnsgkgsn+P/2r4b1/pppppppp1/9/9/9/PPPPPPPP1/1B5R1/LNSGKGSNL w LP 12\n");
}

TEST(Formats, NamesAndExtensions) {
  Format f;
  ASSERT_TRUE(FormatByExtension("dir.v2/game.KIF", &f));
  EXPECT_EQ(f, Format::Kif);
  ASSERT_TRUE(FormatByExtension("a.kifu", &f));
  EXPECT_EQ(f, Format::Kifu);
  ASSERT_TRUE(FormatByExtension("a.csa", &f));
  EXPECT_EQ(f, Format::Csa);
  EXPECT_FALSE(FormatByExtension("dir.kif/game", &f));
  ASSERT_TRUE(FormatByExtension("a.KI2U", &f));
  EXPECT_EQ(f, Format::Ki2u);
  EXPECT_FALSE(FormatByName("ki3", &f));
}

TEST(Sfen, EvenStartIsRecognised) {
  EXPECT_TRUE(IsEvenStartSfen("lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1"));
  EXPECT_TRUE(IsEvenStartSfen("lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b -"));
  EXPECT_FALSE(IsEvenStartSfen("lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"));
  EXPECT_FALSE(IsEvenStartSfen("lnsgkgsnl/1r7/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1"));
}

}  // namespace
