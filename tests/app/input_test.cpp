// Clicks on the board and the stands, sent through the paint boxes' widgets like real ones.

#include <QApplication>
#include <QTest>

#include "app_fixture.h"
#include "ui/sg_flags.h"

namespace {

constexpr char kSenteTurn[] = "先手番です";
constexpr char kGoteTurn[] = "後手番です";

class InputTest : public AppTest {
 protected:
  // Sente takes a pawn on (6, 3) and is to move with it in hand; the board is otherwise near
  // the start.
  void SenteTakesPawn() {
    Play(6, 6, 6, 5);
    Play(8, 2, 8, 3);
    Play(6, 5, 6, 4);
    Play(6, 2, 6, 3);
    Play(6, 4, 6, 3);
    Play(0, 2, 0, 3);
    ASSERT_EQ(Game().Mochi(Sente)->size(), 1u);
    ASSERT_EQ(Game().Turn(), Sente);
  }

  void ExpectNoSelection() {
    EXPECT_EQ(sgFlags.BanSelected(), 0);
    EXPECT_EQ(sgFlags.DaiSelected(), 0);
  }

  void ExpectBanSelected(int file, int rank) {
    EXPECT_EQ(sgFlags.BanSelected(), 1);
    EXPECT_EQ(sgFlags.DaiSelected(), 0);
    EXPECT_EQ(sgFlags.SelectedSquare(), MakeSquare(file, rank));
  }

  void ExpectDaiSelected(int index) {
    EXPECT_EQ(sgFlags.DaiSelected(), 1);
    EXPECT_EQ(sgFlags.BanSelected(), 0);
    EXPECT_EQ(sgFlags.DaiIndex(), index);
  }

  // Lets pending paints run first, so that only what follows can replace the marker.
  void MarkStatus() {
    QApplication::processEvents();
    ShowStatusText(form->StatusBar1, "marker");
  }
};

TEST_F(InputTest, StartShowsSenteToMove) {
  EXPECT_EQ(form->Caption(), "REzo");
  EXPECT_EQ(TurnCaption(), "先手:1手目");
  EXPECT_EQ(Status(), kSenteTurn);
  EXPECT_EQ(form->ModeLabel->Caption(), "対局モード");
  EXPECT_EQ(form->Title->Caption(), "REzo");
  ExpectNoSelection();
}

TEST_F(InputTest, FirstClickSelectsAndSecondMoves) {
  Click(form->Ban, {100, 260});  // file 6, rank 6: Sente's pawn
  ExpectBanSelected(6, 6);
  EXPECT_EQ(Status(), kSenteTurn);
  EXPECT_TRUE(ShowsWhite(6, 6));
  EXPECT_FALSE(ShowsWhite(7, 6));

  Click(form->Ban, {100, 228});
  ExpectNoSelection();
  ASSERT_NE(At(6, 5), nullptr);
  EXPECT_EQ(At(6, 5)->Kind(), FU);
  EXPECT_EQ(At(6, 6), nullptr);
  EXPECT_FALSE(ShowsWhite(6, 5));
  EXPECT_EQ(TurnCaption(), "後手:2手目");
  EXPECT_EQ(Status(), kGoteTurn);
}

TEST_F(InputTest, IgnoredFirstClicksOnlyEmptyTheStatus) {
  struct Row {
    const char* name;
    QPoint at;
  };
  const Row rows[] = {
      {"empty square", SquarePoint(4, 4)}, {"opponent's piece", SquarePoint(4, 0)},
      {"above the grid", {100, 10}},       {"right of the grid", {340, 260}},
      {"below the grid", {100, 350}},
  };
  for (const Row& row : rows) {
    ShowStatusText(form->StatusBar1, "marker");
    Click(form->Ban, row.at);
    EXPECT_EQ(Status(), "") << row.name;
    EXPECT_EQ(sgFlags.BanSelected(), 0) << row.name;
    EXPECT_EQ(Game().MoveCount(), 0) << row.name;
  }
}

TEST_F(InputTest, LeftMarginClickSelectsTheEdgeFile) {
  // Truncation toward zero maps the 20 pixels left of the grid onto file index 8.
  Click(form->Ban, {5, 56 + 32 * 6 + 16});
  ExpectBanSelected(8, 6);
}

TEST_F(InputTest, IgnoredClicksKeepTheBoardSelection) {
  ClickSquare(6, 6);
  struct Row {
    const char* name;
    QPoint at;
  };
  const Row rows[] = {
      {"outside the grid", {340, 100}},
      {"empty square out of reach", SquarePoint(6, 4)},
      {"opponent's piece out of reach", SquarePoint(6, 2)},
  };
  for (const Row& row : rows) {
    Click(form->Ban, row.at);
    EXPECT_EQ(Status(), "") << row.name;
    ExpectBanSelected(6, 6);
    EXPECT_EQ(Game().MoveCount(), 0) << row.name;
  }
}

TEST_F(InputTest, OwnPieceTakesOverTheSelection) {
  ClickSquare(6, 6);
  ClickSquare(1, 7);  // Sente's rook
  ExpectBanSelected(1, 7);
  EXPECT_EQ(Status(), kSenteTurn);
  EXPECT_TRUE(ShowsWhite(1, 7));
  EXPECT_FALSE(ShowsWhite(6, 6));

  ClickSquare(1, 7);  // the selected piece itself: stays selected, redrawn
  ExpectBanSelected(1, 7);
  EXPECT_EQ(Status(), kSenteTurn);
  EXPECT_EQ(Game().MoveCount(), 0);
}

TEST_F(InputTest, CaptureGoesToTheMoversHand) {
  SenteTakesPawn();
  EXPECT_EQ(At(6, 3)->Owner(), Sente);
  EXPECT_EQ(Game().Mochi(Sente)->front()->Kind(), FU);
  EXPECT_EQ(TurnCaption(), "先手:7手目");
  EXPECT_EQ(Status(), kSenteTurn);
}

class PromotionTest : public InputTest, public ::testing::WithParamInterface<int> {};

TEST_P(PromotionTest, OptionalPromotionAsksAndFollowsTheAnswer) {
  answer = GetParam();
  Play(6, 6, 6, 5);
  Play(8, 2, 8, 3);
  ASSERT_TRUE(asked.empty());
  Play(7, 7, 2, 2);  // bishop takes the pawn inside the far ranks
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, "角は成りますか？");
  EXPECT_EQ(asked[0].caption, "成/不成の選択");
  EXPECT_EQ(asked[0].flags, MB_YESNO | MB_DEFBUTTON1);
  ASSERT_NE(At(2, 2), nullptr);
  EXPECT_EQ(At(2, 2)->Kind(), KA);
  EXPECT_EQ(At(2, 2)->IsPromoted(), answer == IDYES);
  EXPECT_EQ(At(7, 7), nullptr);
  ExpectNoSelection();
  EXPECT_EQ(Game().Turn(), Gote);
  EXPECT_EQ(Status(), kGoteTurn);
}

INSTANTIATE_TEST_SUITE_P(Answers, PromotionTest, ::testing::Values(IDYES, IDNO),
                         [](const auto& info) { return info.param == IDYES ? "Yes" : "No"; });

TEST_F(InputTest, ForcedPromotionAsksNothing) {
  answer = IDNO;
  SenteTakesPawn();
  Play(6, 3, 6, 2);
  Play(4, 2, 4, 3);
  Play(6, 2, 6, 1);
  Play(3, 2, 3, 3);
  ASSERT_EQ(asked.size(), 2u);
  ASSERT_FALSE(At(6, 1)->IsPromoted());
  Play(6, 1, 6, 0);  // a pawn on the last rank must promote
  EXPECT_EQ(asked.size(), 2u);
  ASSERT_NE(At(6, 0), nullptr);
  EXPECT_EQ(At(6, 0)->Kind(), FU);
  EXPECT_TRUE(At(6, 0)->IsPromoted());
  EXPECT_EQ(Game().Turn(), Gote);
}

TEST_F(InputTest, DropFromTheStand) {
  SenteTakesPawn();
  MarkStatus();
  Click(form->Dai0, Dai0Point(0));
  ExpectDaiSelected(0);
  EXPECT_EQ(Status(), kSenteTurn);

  ClickSquare(4, 4);
  EXPECT_EQ(sgFlags.DaiSelected(), 0);
  ASSERT_NE(At(4, 4), nullptr);
  EXPECT_EQ(At(4, 4)->Kind(), FU);
  EXPECT_EQ(At(4, 4)->Owner(), Sente);
  EXPECT_TRUE(Game().Mochi(Sente)->empty());
  EXPECT_EQ(Game().Turn(), Gote);
  EXPECT_EQ(Status(), kGoteTurn);
}

TEST_F(InputTest, RefusedDropsKeepTheHandSelection) {
  SenteTakesPawn();
  Click(form->Dai0, Dai0Point(0));
  struct Row {
    const char* name;
    QPoint at;
  };
  const Row rows[] = {
      {"opponent's piece", SquarePoint(4, 0)},
      {"last rank, where a pawn may not stand", SquarePoint(6, 0)},
      {"outside the grid", {340, 100}},
  };
  for (const Row& row : rows) {
    Click(form->Ban, row.at);
    EXPECT_EQ(Status(), "") << row.name;
    ExpectDaiSelected(0);
    EXPECT_EQ(Game().Mochi(Sente)->size(), 1u) << row.name;
    EXPECT_EQ(Game().Turn(), Sente) << row.name;
  }
}

TEST_F(InputTest, OwnPieceEndsTheHandSelection) {
  SenteTakesPawn();
  Click(form->Dai0, Dai0Point(0));
  ClickSquare(1, 7);
  ExpectBanSelected(1, 7);
  EXPECT_EQ(Status(), kSenteTurn);
  EXPECT_EQ(Game().Mochi(Sente)->size(), 1u);
}

TEST_F(InputTest, StandClickEndsTheBoardSelection) {
  SenteTakesPawn();
  ClickSquare(1, 7);
  Click(form->Dai0, Dai0Point(0), Qt::RightButton);  // any button selects on a stand
  ExpectDaiSelected(0);
}

TEST_F(InputTest, StandsIgnoreTheWrongSideAndEmptyPositions) {
  // Bishops exchanged: each side holds one, Sente to move.
  Play(6, 6, 6, 5);
  Play(2, 2, 2, 3);
  Play(7, 7, 1, 1);
  Play(2, 0, 1, 1);
  ASSERT_EQ(Game().Mochi(Sente)->size(), 1u);
  ASSERT_EQ(Game().Mochi(Gote)->size(), 1u);
  struct Row {
    const char* name;
    TPaintBox* box;
    QPoint at;
  };
  const Row senteRows[] = {
      {"Gote's stand while Sente moves", form->Dai1, Dai1Point(0)},
      {"no piece at position 1", form->Dai0, Dai0Point(1)},
  };
  for (const Row& row : senteRows) {
    MarkStatus();
    Click(row.box, row.at);
    EXPECT_EQ(Status(), "marker") << row.name;
    ExpectNoSelection();
  }
  Play(4, 8, 4, 7);
  const Row goteRows[] = {
      {"Sente's stand while Gote moves", form->Dai0, Dai0Point(0)},
      {"no piece at position 1", form->Dai1, Dai1Point(1)},
  };
  for (const Row& row : goteRows) {
    MarkStatus();
    Click(row.box, row.at);
    EXPECT_EQ(Status(), "marker") << row.name;
    ExpectNoSelection();
  }
  Click(form->Dai1, Dai1Point(0), Qt::MiddleButton);
  ExpectDaiSelected(0);
  EXPECT_EQ(Status(), kGoteTurn);
}

TEST_F(InputTest, OtherButtonsOnTheBoardChangeNothing) {
  ClickSquare(6, 6);
  MarkStatus();
  ClickSquare(6, 5, Qt::MiddleButton);
  EXPECT_EQ(Status(), "marker");
  ExpectBanSelected(6, 6);
  EXPECT_EQ(Game().MoveCount(), 0);
}

TEST_F(InputTest, RightClickOpensTheContextMenu) {
  ClickSquare(6, 6);
  MarkStatus();
  const auto items = ChooseContext(SquarePoint(6, 5), "投了");
  EXPECT_EQ(items, (std::vector<std::string>{"一手戻す", "投了", "キャンセル"}));
  // Neither the right click nor the item without a handler did anything.
  EXPECT_EQ(statusWhileOpen, "marker");
  ExpectBanSelected(6, 6);
  EXPECT_EQ(Game().MoveCount(), 0);
}

TEST_F(InputTest, ContextMenuUndoAndCancel) {
  Play(6, 6, 6, 5);
  Play(6, 2, 6, 3);
  ClickSquare(6, 5);
  MarkStatus();
  ChooseContext(SquarePoint(4, 4), "キャンセル");
  EXPECT_EQ(statusWhileOpen, "marker");
  EXPECT_EQ(sgFlags.BanSelected(), 0);
  EXPECT_EQ(Game().MoveCount(), 2);

  ChooseContext(SquarePoint(4, 4), "一手戻す");
  EXPECT_EQ(Game().MoveCount(), 1);
  EXPECT_EQ(At(6, 3), nullptr);
  EXPECT_NE(At(6, 2), nullptr);
  EXPECT_EQ(Status(), kGoteTurn);
}

}  // namespace
