// 表示 > 棋譜の表記: the move list, its alternatives and the announcements in the notation
// chosen, or the window's language's, rewritten in place when the choice changes.

#include <QApplication>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "ui/sg_lang.h"
#include "ui/sg_settings.h"

namespace {

class NotationTest : public AppTest {
 protected:
  void TearDown() override {
    SetLanguage(SgLanguage::Japanese);
    AppTest::TearDown();
  }
  // ▲７六歩 △３四歩 ▲２二角成 △同銀 ▲４五角打 △５二金(61) ▲５八金(69): a capture, a
  // promotion, a drop, and two moves where another gold could have gone.
  void PlayGame() {
    Play(6, 6, 6, 5);
    Play(2, 2, 2, 3);
    Play(7, 7, 1, 1);  // the hook answers the promotion question Yes
    Play(2, 0, 1, 1);
    Click(form->Dai0, Dai0Point(0));
    ClickSquare(3, 4);
    Play(5, 0, 4, 1);
    Play(5, 8, 4, 7);
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int row = 1; row < form->KifuList->RowCount(); ++row)
      rows.push_back(form->KifuList->RowText(row));
    return rows;
  }
};

TEST_F(NotationTest, EachNotationRewritesTheRowsOfTheSameRecord) {
  PlayGame();
  const KifuMove* moves = form->Review().Record().main.moves.data();
  struct Case {
    TMenuItem* item;
    SgNotation remembered;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {form->VNW1,
       SgNotation::Western,
       {"1 P-7f", "2 P-3d", "3 Bx2b+", "4 Sx2b", "5 B*4e", "6 G6a-5b", "7 G6i-5h"}},
      {form->VNU1,
       SgNotation::Usi,
       {"1 7g7f", "2 3c3d", "3 8h2b+", "4 3a2b", "5 B*4e", "6 6a5b", "7 6i5h"}},
      {form->VNJ1,
       SgNotation::Japanese,
       {"1 ▲７六歩", "2 △３四歩", "3 ▲２二角成", "4 △同　銀", "5 ▲４五角打", "6 △５二金",
        "7 ▲５八金"}},
  };
  EXPECT_TRUE(form->VNL1->Checked());
  EXPECT_EQ(Rows(), cases[2].rows) << "Japanese notation by default in Japanese";
  for (const Case& c : cases) {
    c.item->Click();
    EXPECT_EQ(Rows(), c.rows) << c.item->Caption();
    EXPECT_TRUE(c.item->Checked()) << c.item->Caption();
    EXPECT_FALSE(form->VNL1->Checked()) << c.item->Caption();
    EXPECT_EQ(Settings().Notation(), c.remembered) << c.item->Caption();
  }
  EXPECT_EQ(form->Review().Record().main.moves.data(), moves) << "the record was made again";
  EXPECT_EQ(form->Review().Shown(), 7u);

  // Following the language again: Western in English, at once.
  form->VNL1->Click();
  EXPECT_EQ(Settings().Notation(), SgNotation::Language);
  SetLanguage(SgLanguage::English);
  QApplication::processEvents();
  EXPECT_EQ(Rows(), cases[0].rows);
}

// Western notation asks the position before each move: after a step back, a variation and a
// return to the main line, each row is written on its own line's position.
TEST_F(NotationTest, WesternRowsAndAlternativesFollowTheLineShown) {
  form->VNW1->Click();
  Play(6, 6, 6, 5);
  Play(2, 2, 2, 3);
  Play(7, 7, 1, 1);
  Play(2, 0, 1, 1);
  form->StepTo(2);
  Play(1, 6, 1, 5);  // ▲２六歩 instead of the bishop's capture
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1 P-7f", "2 P-3d", "3 P-2f +"}));
  Play(1, 1, 2, 2);  // Gote's bishop, which stayed, goes out
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1 P-7f", "2 P-3d", "3 P-2f +", "4 B-3c"}));
  form->StepTo(2);
  ASSERT_EQ(form->BranchList->RowCount(), 2);
  EXPECT_EQ(form->BranchList->RowText(0), "Bx2b+");
  EXPECT_EQ(form->BranchList->RowText(1), "P-2f");
  form->BranchList->OnRowChosen(0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1 P-7f", "2 P-3d", "3 Bx2b+ +", "4 Sx2b"}));
}

class NotationFileTest : public FileTest {};

// An opened record is written on its own start, whatever the game before it left.
TEST_F(NotationFileTest, WesternRowsOfAnOpenedRecordStartFromItsOwnPosition) {
  form->VNW1->Click();
  Play(6, 6, 6, 5);
  const std::string path = Path("one-gold.usi");
  // One gold, so its move needs no origin; from the even start, it would.
  WriteAll(path, "position sfen 4k4/9/9/9/9/9/9/9/3GK4 b - 1 moves 6i5h\n");
  Open(path);
  ASSERT_EQ(form->KifuList->RowCount(), 2);
  EXPECT_EQ(form->KifuList->RowText(1), "1 G-5h");
}

// The screen reader hears the move as the list writes it.
TEST_F(NotationTest, TheAnnouncementIsTheRowsNotation) {
  SetLanguage(SgLanguage::English);
  QApplication::processEvents();
  Play(6, 6, 6, 5);
  EXPECT_EQ(LastAnnouncement(form.get()), "1 P-7f Gote to move");
  form->VNU1->Click();
  Play(2, 2, 2, 3);
  EXPECT_EQ(LastAnnouncement(form.get()), "2 3c3d Sente to move");
}

}  // namespace
