// Reviewing a game beside the board: the move list, stepping, take-back on an earlier position,
// a move that starts a variation, and comments, through the real window.

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>

#include "app_fixture.h"
#include "ui/sg_flags.h"

namespace {

class ReviewTest : public AppTest {
 protected:
  void PlayOpening() {
    Play(6, 6, 6, 5);  // ▲７六歩
    Play(2, 2, 2, 3);  // △３四歩
    Play(1, 6, 1, 5);  // ▲２六歩
  }
  const SgGame& Review() const { return form->Review(); }
};

TEST_F(ReviewTest, PaneIsAnAdditionBesideTheDesignedWindow) {
  const int width = form->ClientWidth();
  EXPECT_FALSE(form->KifuPaneShown());
  form->ShowKifuPane(true);
  EXPECT_EQ(form->ClientWidth(), width + form->KifuPanel->Width());
  EXPECT_EQ(form->KifuPanel->Left(), width);
  EXPECT_EQ(form->StatusBar1->Width(), form->ClientWidth());
  form->ShowKifuPane(false);
  EXPECT_EQ(form->ClientWidth(), width);
}

TEST_F(ReviewTest, ListShowsTheStartAndEveryMoveAsKifWritesIt) {
  PlayOpening();
  ASSERT_EQ(form->KifuList->RowCount(), 4);
  EXPECT_EQ(form->KifuList->RowText(0), "開始局面");
  EXPECT_EQ(form->KifuList->RowText(1), "1 ▲７六歩");
  EXPECT_EQ(form->KifuList->RowText(2), "2 △３四歩");
  EXPECT_EQ(form->KifuList->RowText(3), "3 ▲２六歩");
  EXPECT_EQ(form->KifuList->CurrentRow(), 3);
}

TEST_F(ReviewTest, SteppingShowsEarlierPositionsAndChangesNothing) {
  PlayOpening();
  form->StepTo(1);
  EXPECT_EQ(Game().MoveCount(), 1);
  EXPECT_EQ(TurnCaption(), "後手:2手目");
  EXPECT_EQ(Status(), "後手番です");
  EXPECT_NE(At(6, 5), nullptr);
  EXPECT_EQ(At(2, 3), nullptr);
  EXPECT_EQ(form->KifuList->CurrentRow(), 1);
  EXPECT_EQ(Review().Record().main.moves.size(), 3u);
  form->StepBy(-5);
  EXPECT_EQ(Game().MoveCount(), 0);
  form->StepBy(10);
  EXPECT_EQ(Game().MoveCount(), 3);
  EXPECT_EQ(Review().Record().main.moves.size(), 3u);
}

TEST_F(ReviewTest, ClickingAnEntryShowsThePositionAfterIt) {
  PlayOpening();
  form->ShowKifuPane(true);
  QWidget* list = form->KifuList->Widget();
  // Rows are of one height; the second row is move 1.
  const int rowHeight = list->fontMetrics().height();
  QTest::mouseClick(static_cast<QAbstractScrollArea*>(list)->viewport(), Qt::LeftButton, {},
                    QPoint(20, rowHeight + rowHeight / 2));
  EXPECT_EQ(Game().MoveCount(), 1);
}

TEST_F(ReviewTest, TakeBackOnTheLastPositionRemovesTheLastMove) {
  PlayOpening();
  ChooseMenu("実行(&R)", "一手戻す(&B)");
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(Game().MoveCount(), 2);
  EXPECT_EQ(Review().Record().main.moves.size(), 2u);
}

TEST_F(ReviewTest, TakeBackOnAnEarlierPositionAsksAndCutsWhatFollows) {
  PlayOpening();
  form->StepTo(1);
  answer = IDNO;
  ChooseMenu("実行(&R)", "一手戻す(&B)");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(Review().Record().main.moves.size(), 3u);
  answer = IDYES;
  ChooseMenu("実行(&R)", "一手戻す(&B)");
  EXPECT_EQ(Review().Record().main.moves.size(), 1u);
  EXPECT_EQ(Game().MoveCount(), 1);
  EXPECT_EQ(form->KifuList->RowCount(), 2);
}

TEST_F(ReviewTest, AMoveOnAnEarlierPositionStartsAVariationAndKeepsTheLine) {
  PlayOpening();
  form->StepTo(1);
  Play(3, 2, 3, 3);  // △４四歩 instead of △３四歩
  EXPECT_EQ(Review().Record().main.moves.size(), 3u);
  EXPECT_EQ(Review().Path().size(), 1u);
  EXPECT_EQ(form->KifuList->RowText(2), "2 △４四歩 +");
  // The moves tried at this point, and a switch back to the main line.
  form->StepTo(1);
  ASSERT_EQ(form->BranchList->RowCount(), 2);
  EXPECT_EQ(form->BranchList->RowText(0), "△３四歩");
  EXPECT_EQ(form->BranchList->RowText(1), "△４四歩");
  EXPECT_EQ(form->BranchList->CurrentRow(), 1);
  form->BranchList->SetCurrentRow(0);
  form->BranchList->OnRowChosen(0);
  EXPECT_TRUE(Review().Path().empty());
  EXPECT_EQ(form->KifuList->RowCount(), 4);
  // Playing the main line's move again just follows it.
  Play(2, 2, 2, 3);
  EXPECT_TRUE(Review().Path().empty());
  EXPECT_EQ(Game().MoveCount(), 2);
}

class ReviewFileTest : public FileTest {
 protected:
  const SgGame& Review() const { return form->Review(); }
};

// A KIF record of ▲７六歩 △３四歩 ending in `end`, with △４四歩 tried instead of △３四歩 in a
// variation that ends in `variationEnd` (none when empty).
std::string EndedKif(const std::string& end, const std::string& variationEnd = "") {
  std::string kif =
      "手合割：平手\n手数----指手---------消費時間--\n   1 ７六歩(77)\n"
      "   2 ３四歩(33)\n   3 " +
      end + "\n\n変化：2手\n   2 ４四歩(43)\n";
  if (!variationEnd.empty()) kif += "   3 " + variationEnd + "\n";
  return kif;
}

TEST_F(ReviewFileTest, TheEndIsTheLastRowAsKifWritesIt) {
  const struct {
    const char* name;
    std::string kif;
    const char* last;
  } cases[] = {
      {"resigned", EndedKif("投了"), "3 投了"},
      {"suspended", EndedKif("中断"), "3 中断"},
      {"repetition", EndedKif("千日手"), "3 千日手"},
      {"mate", EndedKif("詰み"), "3 詰み"},
      {"lost on time", EndedKif("切れ負け"), "3 切れ負け"},
      {"a word of the source's own", EndedKif("封じ手"), "3 封じ手"},
  };
  for (const auto& c : cases) {
    WriteAll(Path("ended.kif"), c.kif);
    Open(Path("ended.kif"));
    ASSERT_EQ(Review().Steps().size(), 2u) << c.name;
    ASSERT_EQ(form->KifuList->RowCount(), 4) << c.name;
    EXPECT_EQ(form->KifuList->RowText(2), "2 △３四歩 +") << c.name;
    EXPECT_EQ(form->KifuList->RowText(3), c.last) << c.name;
  }
}

// The end belongs to the line it closes: a variation shows its own end or none.
TEST_F(ReviewFileTest, AVariationShowsItsOwnEnd) {
  for (const char* variationEnd : {"", "中断"}) {
    WriteAll(Path("ended.kif"), EndedKif("投了", variationEnd));
    Open(Path("ended.kif"));
    form->StepTo(1);
    form->BranchList->SetCurrentRow(1);
    form->BranchList->OnRowChosen(1);
    ASSERT_EQ(Review().Path().size(), 1u) << variationEnd;
    const bool ended = *variationEnd != '\0';
    ASSERT_EQ(form->KifuList->RowCount(), ended ? 4 : 3) << variationEnd;
    EXPECT_EQ(form->KifuList->RowText(2), "2 △４四歩 +") << variationEnd;
    if (ended) {
      EXPECT_EQ(form->KifuList->RowText(3), "3 中断");
    }
  }
}

TEST_F(ReviewFileTest, ChoosingTheEndShowsTheLastPositionAndAMoveThereEndsNothing) {
  WriteAll(Path("ended.kif"), EndedKif("投了"));
  Open(Path("ended.kif"));
  form->ShowKifuPane(true);
  form->StepTo(0);
  QWidget* list = form->KifuList->Widget();
  const int rowHeight = list->fontMetrics().height();
  QTest::mouseClick(static_cast<QAbstractScrollArea*>(list)->viewport(), Qt::LeftButton, {},
                    QPoint(20, 3 * rowHeight + rowHeight / 2));
  EXPECT_EQ(Game().MoveCount(), 2);
  EXPECT_EQ(form->KifuList->CurrentRow(), 3);
  EXPECT_EQ(TurnCaption(), "先手:3手目");
  // Left from the end goes to the last move's row, which shows the same position.
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Left);
  EXPECT_EQ(form->KifuList->CurrentRow(), 2);
  EXPECT_EQ(Game().MoveCount(), 2);
  QTest::keyClick(list, Qt::Key_Left);
  EXPECT_EQ(Game().MoveCount(), 1);
  form->StepTo(2);
  // A game that goes on has not ended: the end's row gives way to the move.
  Play(1, 6, 1, 5);  // ▲２六歩
  ASSERT_EQ(form->KifuList->RowCount(), 4);
  EXPECT_EQ(form->KifuList->RowText(3), "3 ▲２六歩");
  EXPECT_EQ(form->KifuList->CurrentRow(), 3);
}

// The question Exit asks, answered No so the window stays.
bool AsksBeforeClosing(TSgMainForm* form, std::vector<AskedBox>* asked) {
  asked->clear();
  bool canClose = true;
  form->FormCloseQuery(nullptr, canClose);
  return !asked->empty();
}

TEST_F(ReviewFileTest, ACommentEditIsPartOfTheRecordAndUnsaved) {
  Play(6, 6, 6, 5);
  Play(2, 2, 2, 3);
  Save(Path("game.kqv"));
  answer = IDNO;
  form->StepTo(1);
  EXPECT_FALSE(AsksBeforeClosing(form.get(), &asked));
  form->StepTo(2);
  form->CommentMemo->Widget()->setFocus();
  static_cast<QPlainTextEdit*>(form->CommentMemo->Widget())->setPlainText("角道を開ける");
  const std::vector<std::string>* comment = Review().Comment();
  ASSERT_NE(comment, nullptr);
  EXPECT_EQ(comment->front(), "角道を開ける");
  EXPECT_EQ(form->KifuList->RowText(2), "2 △３四歩 *");
  EXPECT_TRUE(AsksBeforeClosing(form.get(), &asked));
  form->StepTo(0);
  EXPECT_EQ(form->CommentMemo->Text(), "");
  form->StepTo(2);
  EXPECT_EQ(form->CommentMemo->Text(), "角道を開ける");
}

}  // namespace

namespace {

class ViewMenuTest : public AppTest {
 protected:
  void TearDown() override {
    sgFlags.SetFlipped(false);
    sgFlags.SetMarksLastMove(false);
    AppTest::TearDown();
  }
};

TEST_F(ViewMenuTest, RecordItemShowsAndHidesThePaneWithItsCheck) {
  ChooseMenu("表示(&V)", "棋譜(&K)");
  EXPECT_TRUE(form->KifuPaneShown());
  EXPECT_TRUE(form->VK1->Checked());
  ChooseMenu("表示(&V)", "棋譜(&K)");
  EXPECT_FALSE(form->KifuPaneShown());
  EXPECT_FALSE(form->VK1->Checked());
}

// Turned round, a click means the square drawn under it and the stands are exchanged. The
// fixture's points are those of the unturned board, where square (x, y) is drawn at (8-x, 8-y).
TEST_F(ViewMenuTest, FlippedBoardTakesClicksOnTheSquaresDrawn) {
  ChooseMenu("表示(&V)", "盤面反転(&F)");
  ASSERT_TRUE(form->VF1->Checked());
  ClickSquare(2, 2);  // ７七歩, drawn where ３三 is unturned
  EXPECT_TRUE(ShowsWhite(2, 2));
  ClickSquare(2, 3);  // to ７六
  ASSERT_NE(At(6, 5), nullptr);
  EXPECT_EQ(At(6, 5)->Owner(), Sente);
  Play(6, 6, 6, 5);  // △３四歩
  Play(1, 1, 7, 7);  // ▲２二角成, answered Yes
  Play(6, 8, 7, 7);  // △同銀
  ASSERT_EQ(Game().Mochi(Sente)->size(), 1u);
  // Sente's stand is the left one now: the right one is Gote's and takes no Sente click.
  Click(form->Dai0, Dai0Point(0));
  EXPECT_EQ(sgFlags.DaiSelected(), 0);
  Click(form->Dai1, Dai1Point(0));
  ClickSquare(4, 4);  // ５五
  ASSERT_NE(At(4, 4), nullptr);
  EXPECT_EQ(At(4, 4)->Kind(), KA);
  EXPECT_EQ(At(4, 4)->Owner(), Sente);
  ChooseMenu("表示(&V)", "盤面反転(&F)");
  EXPECT_FALSE(sgFlags.Flipped());
  EXPECT_FALSE(form->VF1->Checked());
}

TEST_F(ViewMenuTest, StepCommandsMoveThroughTheRecord) {
  Play(6, 6, 6, 5);
  Play(2, 2, 2, 3);
  ChooseMenu("実行(&R)", "最初へ(&A)");
  EXPECT_EQ(Game().MoveCount(), 0);
  ChooseMenu("実行(&R)", "一手進む(&N)");
  EXPECT_EQ(Game().MoveCount(), 1);
  ChooseMenu("実行(&R)", "最後へ(&E)");
  EXPECT_EQ(Game().MoveCount(), 2);
  ChooseMenu("実行(&R)", "一手戻る(&P)");
  EXPECT_EQ(Game().MoveCount(), 1);
  EXPECT_EQ(form->Review().Record().main.moves.size(), 2u);
}

TEST_F(ViewMenuTest, KeysStepWhenTheListOrTheBoardHasTheFocus) {
  Play(6, 6, 6, 5);
  Play(2, 2, 2, 3);
  form->ShowKifuPane(true);
  QWidget* list = form->KifuList->Widget();
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Left);
  EXPECT_EQ(Game().MoveCount(), 1);
  QTest::keyClick(list, Qt::Key_Home);
  EXPECT_EQ(Game().MoveCount(), 0);
  QTest::keyClick(list, Qt::Key_Right);
  EXPECT_EQ(Game().MoveCount(), 1);
  QTest::keyClick(list, Qt::Key_End);
  EXPECT_EQ(Game().MoveCount(), 2);
  QWidget* board = form->Ban->Widget();
  board->setFocus();
  QTest::keyClick(board, Qt::Key_Home);
  EXPECT_EQ(Game().MoveCount(), 0);
  QTest::keyClick(board, Qt::Key_End);
  EXPECT_EQ(Game().MoveCount(), 2);
}

}  // namespace

namespace {

class ReviewSaveTest : public FileTest {
 protected:
  // ▲７六歩 △３四歩, and △４四歩 tried instead of △３四歩, which is the line shown.
  void PlayWithVariation() {
    Play(6, 6, 6, 5);
    Play(2, 2, 2, 3);
    form->StepTo(1);
    Play(3, 2, 3, 3);
  }
};

// A format without variations gets the line shown, and the status says so; the Exit question
// still counts the variation as unsaved.
TEST_F(ReviewSaveTest, FormatsWithoutVariationsWriteTheLineShown) {
  PlayWithVariation();
  Save(Path("game.csa"));
  const std::string csa = ReadAll(Path("game.csa"));
  EXPECT_NE(csa.find("-4344FU"), std::string::npos) << csa;
  EXPECT_EQ(csa.find("-3334FU"), std::string::npos) << csa;
  EXPECT_NE(Status().find("変化"), std::string::npos) << Status();
  answer = IDNO;
  EXPECT_TRUE(AsksBeforeClosing(form.get(), &asked));
  Save(Path("game.kqv"));
  EXPECT_EQ(ReadAll(Path("game.kqv")), "# \r\n2\r\n6 6 6 5 0\r\n3 2 3 3 0\r\n");
}

}  // namespace

namespace {

// The view's options last: a new window (as after a restart) opens as the user left them.
TEST_F(ViewMenuTest, ViewOptionsAreRememberedForTheNextWindow) {
  ChooseMenu("表示(&V)", "盤面反転(&F)");
  ChooseMenu("表示(&V)", "最終手を表示(&L)");
  ChooseMenu("表示(&V)", "棋譜(&K)");
  const bool paneShown = form->KifuPaneShown();
  form.reset();
  sgFlags.SetFlipped(false);
  sgFlags.SetMarksLastMove(false);
  form = std::make_unique<TSgMainForm>();
  EXPECT_TRUE(sgFlags.Flipped());
  EXPECT_TRUE(form->VF1->Checked());
  EXPECT_TRUE(sgFlags.MarksLastMove());
  EXPECT_EQ(form->KifuPaneShown(), paneShown);
  ChooseMenu("表示(&V)", "盤面反転(&F)");
  ChooseMenu("表示(&V)", "最終手を表示(&L)");
  if (!paneShown) ChooseMenu("表示(&V)", "棋譜(&K)");
  form.reset();
  form = std::make_unique<TSgMainForm>();
  EXPECT_FALSE(sgFlags.Flipped());
  EXPECT_FALSE(sgFlags.MarksLastMove());
  EXPECT_TRUE(form->KifuPaneShown());
}

}  // namespace
