// Records that do not start from the even position, and records with names and comments: the
// board opens them at their start, plays on from it, and saves them keeping what they hold.

#include <QDir>
#include <QImage>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "kifu/encoding.h"

namespace {

constexpr char kColumns[] = "手数----指手---------消費時間--";

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A mate problem: Gote's king with some pieces, a Sente hand, no Sente king.
const std::string kTsume = Lines({
    "後手の持駒：角　金四　銀三　桂三　香三　歩十七　",
    "  ９ ８ ７ ６ ５ ４ ３ ２ １",
    "+---------------------------+",
    "| ・ ・ ・ ・ ・ ・ ・v桂v香|一",
    "| ・ ・ ・ ・ ・ ・ ・v玉 ・|二",
    "| ・ ・ ・ ・ ・ ・ ・ ・ ・|三",
    "| ・ ・ ・ ・ ・ ・ ・ ・ ・|四",
    "| ・ ・ ・ ・ ・ ・ ・ ・ ・|五",
    "| ・ ・ ・ ・ ・ ・ ・ ・ ・|六",
    "| ・ ・ ・ ・ ・ ・ ・ ・ ・|七",
    "| ・ ・ ・ ・ ・ ・ ・ ・ ・|八",
    "| ・ ・ ・ ・ ・ ・ ・ ・ 歩|九",
    "+---------------------------+",
    "先手の持駒：飛　飛　銀　",
    "先手番",
});

std::string Cp932(const std::string& utf8) {
  std::string out;
  std::size_t bad = 0;
  EXPECT_TRUE(Utf8ToCp932(utf8, &out, &bad)) << bad;
  return out;
}

// Dark pixels in a box's own picture: the pieces a stand shows.
int Ink(TPaintBox* box) {
  const QImage& picture = *box->Canvas()->Image();
  int n = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) n += qGray(picture.pixel(x, y)) < 64;
  }
  return n;
}

using StartTest = FileTest;

// 香落ち: 上手 (Gote, at the top) moves first, without the lance on 1a, which is in no hand.
TEST_F(StartTest, HandicapOpensAtItsStartAndPlaysOn) {
  ASSERT_TRUE(dir.isValid());
  const std::string path = Path("kyo.kifu");
  WriteAll(path, Lines({"手合割：香落ち", "下手：甲", "上手：乙", kColumns, "   1 ３四歩(33)"}));
  Open(path);
  EXPECT_EQ(Status(), "棋譜を読み込みました");
  EXPECT_EQ(At(0, 0), nullptr);
  ASSERT_NE(At(2, 3), nullptr);  // △３四歩
  EXPECT_EQ(At(2, 3)->Owner(), Gote);
  EXPECT_EQ(TurnCaption(), "先手:2手目");
  Play(6, 6, 6, 5);  // ▲７六歩
  EXPECT_EQ(TurnCaption(), "後手:3手目");
  ChooseMenu("実行(&R)", "一手戻す(&B)");
  ChooseMenu("実行(&R)", "一手戻す(&B)");
  EXPECT_EQ(TurnCaption(), "後手:1手目");
  EXPECT_NE(At(2, 2), nullptr);
  ChooseMenu("実行(&R)", "一手戻す(&B)");  // the start is as far as it goes
  EXPECT_EQ(TurnCaption(), "後手:1手目");
  EXPECT_EQ(At(0, 0), nullptr);
  EXPECT_TRUE(Game().Mochi(Sente)->empty());
  EXPECT_TRUE(Game().Mochi(Gote)->empty());
  ChooseMenu("ファイル(&F)", "新規(&N)");  // New still starts the even game
  EXPECT_NE(At(0, 0), nullptr);
  EXPECT_EQ(TurnCaption(), "先手:1手目");
}

// A diagram with both hands: the stands show them and the turn label the side to move and the
// move number the record gives.
TEST_F(StartTest, DiagramOpensWithBothHandsOnTheStands) {
  ASSERT_TRUE(dir.isValid());
  const int emptyStand = Ink(form->Dai0);
  const std::string path = Path("tsume.kif");
  WriteAll(path, Cp932(kTsume + "手数＝20\r\n" + kColumns + "\r\n  21 ２三飛打\r\n"));
  Open(path);
  ASSERT_EQ(Status(), "棋譜を読み込みました");
  ASSERT_NE(At(1, 1), nullptr);
  EXPECT_EQ(At(1, 1)->Kind(), OU);
  EXPECT_EQ(At(1, 2)->Kind(), HI);
  EXPECT_EQ(Game().Mochi(Sente)->size(), 2u);  // a rook and a silver
  EXPECT_EQ(Game().Mochi(Gote)->size(), 31u);
  EXPECT_EQ(TurnCaption(), "後手:22手目");
  EXPECT_GT(Ink(form->Dai0), emptyStand);
  EXPECT_GT(Ink(form->Dai1), emptyStand);
  // Gote drops a pawn from its stand, as any drop is made.
  Click(form->Dai1, Dai1Point(Game().Mochi(Gote)->size() - 1));
  ClickSquare(1, 3);
  ASSERT_NE(At(1, 3), nullptr);
  EXPECT_EQ(At(1, 3)->Owner(), Gote);
  EXPECT_EQ(TurnCaption(), "先手:23手目");
}

// A KIF with the players' names and comments, opened and saved in each format that holds them,
// keeps them.
TEST_F(StartTest, NamesAndCommentsSurviveOpenAndSave) {
  ASSERT_TRUE(dir.isValid());
  const std::string path = Path("commented.kifu");
  WriteAll(path, Lines({"先手：羽生善治", "後手：谷川浩司", "*開始前の一言", kColumns,
                        "   1 ７六歩(77)   ( 0:01/00:00:01)", "*角道を開ける",
                        "   2 ３四歩(33)   ( 0:02/00:00:02)", "   3 投了"}));
  Open(path);
  ASSERT_EQ(Status(), "棋譜を読み込みました");
  for (const char* name : {"saved.kif", "saved.kifu", "saved.ki2", "saved.csa"}) {
    SCOPED_TRACE(name);
    Save(Path(name));
    EXPECT_EQ(Status(), "棋譜を保存しました");
    std::string text = ReadAll(Path(name));
    std::string utf8;
    std::size_t bad = 0;
    if (!IsValidUtf8(text) && Cp932ToUtf8(text, &utf8, &bad)) text = utf8;
    for (const char* kept : {"羽生善治", "谷川浩司", "開始前の一言", "角道を開ける"})
      EXPECT_NE(text.find(kept), std::string::npos) << kept << " in\n" << text;
  }
}

// Only .kqv cannot hold such a game: Save says why and offers the formats that can.
TEST_F(StartTest, SaveOfAGameFromAnotherStartOffersTheFormatsThatHoldIt) {
  ASSERT_TRUE(dir.isValid());
  const std::string path = Path("kaku.kifu");
  WriteAll(path, Lines({"手合割：角落ち", kColumns, "   1 ３四歩(33)"}));
  Open(path);
  ASSERT_EQ(Status(), "棋譜を読み込みました");
  std::string filter;  // what the dialog offered
  AnswerFileDialog(Path("plain"), [&] { filter = form->SaveDialog1->Filter(); });
  ChooseMenu("ファイル(&F)", "保存(&S)");
  ASSERT_FALSE(asked.empty());
  EXPECT_NE(asked[0].text.find("QV形式では保存できません"), std::string::npos) << asked[0].text;
  EXPECT_EQ(filter.find("kqv"), std::string::npos) << filter;
  EXPECT_EQ(filter.rfind("KIF形式 (Shift_JIS)|*.kif|", 0), 0u) << filter;
  EXPECT_EQ(Status(), "棋譜を保存しました");
  EXPECT_NE(ReadAll(Path("plain.kif")).find(Cp932("手合割：角落ち")), std::string::npos);
  // A .kqv name typed anyway is refused, saying why.
  asked.clear();
  Save(Path("typed.kqv"));
  EXPECT_TRUE(SaysWhy(Status(), kSaveFailed));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("typed.kqv"))));
  EXPECT_EQ(form->SaveDialog1->Filter().rfind("QV形式|*.kqv|", 0), 0u) << "the next even game";
}

}  // namespace
