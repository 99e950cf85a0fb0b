#include <gtest/gtest.h>

#include "play.h"
#include "rules/kyokumen.h"
#include "rules/sg_ban.h"
#include "tests/support/ban_check.h"

namespace {

TEST(SetUp, EvenPositionIsTheInitialOne) {
  SgBan ban;
  EXPECT_TRUE(ban.Position().SamePlacement(Kyokumen::Even()));
  EXPECT_TRUE(ban.Position().IsEven());
  SgBan set;
  set.SetUp(Kyokumen::Even());
  EXPECT_EQ(BanInvariantError(set), "");
  EXPECT_TRUE(set.Position().IsEven());
  EXPECT_EQ(set.Position().ply, 1);
}

// A handicap: Gote (上手) moves first at move 1, and the pieces taken off exist nowhere.
TEST(SetUp, OtherSideToMoveNumbersOnAndUndoesToTheStart) {
  Kyokumen k = Kyokumen::Even();
  k.At(MakeSquare(1, 1)) = {};  // 角落ち
  k.turn = Gote;
  SgBan ban;
  ban.SetUp(k);
  EXPECT_EQ(ban.Turn(), Gote);
  EXPECT_EQ(ban.MoveCount(), 0);
  EXPECT_EQ(ban.BanKoma(Gote).size(), 19u);
  ASSERT_TRUE(ban.Move(MakeSquare(2, 2), MakeSquare(2, 3), false));  // △３四歩
  EXPECT_EQ(ban.Turn(), Sente);
  EXPECT_TRUE(ban.Undo());
  EXPECT_FALSE(ban.Undo());
  EXPECT_EQ(ban.Turn(), Gote);
  EXPECT_TRUE(ban.Position().SamePlacement(k));
}

TEST(SetUp, PositionRoundTripsHandsPromotionAndMoveNumber) {
  Kyokumen k;  // a mate problem: no Sente king, pieces in hand
  k.At(MakeSquare(4, 0)) = {true, Gote, OU, false};
  k.At(MakeSquare(4, 2)) = {true, Sente, GI, true};
  k.Hand(Sente, KI) = 2;
  k.Hand(Gote, FU) = 3;
  k.turn = Sente;
  k.ply = 42;
  SgBan ban;
  ban.SetUp(k);
  EXPECT_EQ(ban.MoveCount(), 41);
  EXPECT_TRUE(ban.History().empty());
  EXPECT_EQ(ban.KomaAt(MakeSquare(4, 2))->Kind(), GI);
  EXPECT_TRUE(ban.KomaAt(MakeSquare(4, 2))->IsPromoted());
  EXPECT_EQ(ban.Turn(), Sente);
  const Kyokumen back = ban.Position();
  EXPECT_TRUE(back.SamePlacement(k));
  EXPECT_EQ(back.ply, 42);
  ASSERT_TRUE(ban.Drop(ban.MochiIndexOfKind(KI), MakeSquare(4, 1)));
  EXPECT_EQ(ban.Turn(), Gote);
  EXPECT_EQ(ban.Position().ply, 43);
}

}  // namespace
