#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "play.h"
#include "rules/sg_ban.h"
#include "tests/support/ban_check.h"

namespace {

bool InHand(const SgBan& ban, Side side, const Koma* koma) {
  return std::count(ban.Mochi(side)->begin(), ban.Mochi(side)->end(), koma) == 1;
}

TEST(Undo, PlainMoveGivesNewBoard) {
  SgBan fresh;
  SgBan ban;
  Koma* pawn = ban.KomaAt(SquareIndex(60));
  ASSERT_TRUE(ban.Move(SquareIndex(60), SquareIndex(51), false));
  ASSERT_TRUE(ban.Undo());
  EXPECT_EQ(ban.KomaAt(SquareIndex(60)), pawn);
  EXPECT_EQ(pawn->Square().Code(), 60);
  EXPECT_FALSE(ban.IsOccupied(SquareIndex(51)));
  EXPECT_EQ(ban.MoveCount(), 0);
  EXPECT_EQ(ban.Turn(), Sente);
  EXPECT_TRUE(ban.History().empty());
  EXPECT_EQ(DescribeBan(ban), DescribeBan(fresh));
  EXPECT_FALSE(ban.Undo());
}

TEST(Undo, PromotingCapture) {
  for (Side mover : {Sente, Gote}) {
    const View v{mover};
    SgBan ban;
    ASSERT_EQ(PlayAs(ban, mover, "06-05 05-04 04-03"), "");
    Koma* pawn = ban.KomaAt(v("03"));
    Koma* taken = ban.KomaAt(v("02"));
    const std::string before = DescribeBan(ban);
    ASSERT_TRUE(ban.Move(v("03"), v("02"), true));
    ASSERT_TRUE(pawn->IsPromoted());
    ASSERT_TRUE(ban.Undo());
    EXPECT_EQ(BanInvariantError(ban), "");
    EXPECT_EQ(DescribeBan(ban), before) << "side " << mover;
    EXPECT_EQ(ban.KomaAt(v("03")), pawn);
    EXPECT_FALSE(pawn->IsPromoted());
    EXPECT_EQ(ban.KomaAt(v("02")), taken);
    EXPECT_EQ(taken->Owner(), OtherSide(mover));
    EXPECT_EQ(taken->Square(), v("02"));
    EXPECT_TRUE(ban.Mochi(mover)->empty());
    EXPECT_EQ(ban.Turn(), mover);
  }
}

// Sente's bishop sits on "22"; Gote's pawn has come down to "66" and promoted there.
const char kGotePromotedPawn[] = "66-65 62-63 77-22 63-64 17-27 64-65 27-17 65-66+";

TEST(Undo, PromotingMoveCapturingAPromotedPiece) {
  SgBan ban;
  ASSERT_EQ(PlayPlies(ban, kGotePromotedPawn), "");
  Koma* bishop = ban.KomaAt(Sq("22"));
  Koma* tokin = ban.KomaAt(Sq("66"));
  ASSERT_TRUE(tokin->IsPromoted());
  const std::string before = DescribeBan(ban);
  ASSERT_TRUE(ban.Move(Sq("22"), Sq("66"), true));
  ASSERT_TRUE(InHand(ban, Sente, tokin));
  ASSERT_TRUE(ban.Undo());
  EXPECT_EQ(BanInvariantError(ban), "");
  EXPECT_EQ(DescribeBan(ban), before);
  EXPECT_EQ(ban.KomaAt(Sq("22")), bishop);
  EXPECT_FALSE(bishop->IsPromoted());
  EXPECT_EQ(ban.KomaAt(Sq("66")), tokin);
  EXPECT_TRUE(tokin->IsPromoted());
  EXPECT_EQ(tokin->Owner(), Gote);
  EXPECT_EQ(tokin->Square(), Sq("66"));
  EXPECT_FALSE(InHand(ban, Sente, tokin));
  EXPECT_EQ(std::count(ban.BanKoma(Gote).begin(), ban.BanKoma(Gote).end(), tokin), 1);
}

TEST(Undo, GoteCapturingADragon) {
  SgBan ban;
  ASSERT_EQ(PlayPlies(ban, "06-05 02-03 05-04 03-04 17-07 71-61 07-04 61-71 04-01+"), "");
  Koma* dragon = ban.KomaAt(Sq("01"));
  const std::string before = DescribeBan(ban);
  ASSERT_TRUE(ban.Move(Sq("00"), Sq("01"), false));
  ASSERT_TRUE(ban.Undo());
  EXPECT_EQ(BanInvariantError(ban), "");
  EXPECT_EQ(DescribeBan(ban), before);
  EXPECT_EQ(ban.KomaAt(Sq("01")), dragon);
  EXPECT_TRUE(dragon->IsPromoted());
  EXPECT_EQ(dragon->Owner(), Sente);
  EXPECT_FALSE(InHand(ban, Gote, dragon));
  EXPECT_EQ(ban.Turn(), Gote);
}

TEST(Undo, MoveOfAnAlreadyPromotedPiece) {
  SgBan ban;
  ASSERT_EQ(PlayPlies(ban, std::string(kGotePromotedPawn) + " 22-66+ 71-61"), "");
  Koma* horse = ban.KomaAt(Sq("66"));
  ASSERT_TRUE(horse->IsPromoted());
  const std::string before = DescribeBan(ban);
  ASSERT_TRUE(ban.Move(Sq("66"), Sq("55"), false));
  ASSERT_TRUE(ban.Undo());
  EXPECT_EQ(DescribeBan(ban), before);
  EXPECT_EQ(ban.KomaAt(Sq("66")), horse);
  EXPECT_TRUE(horse->IsPromoted());
}

TEST(Undo, Drop) {
  for (Side mover : {Sente, Gote}) {
    const View v{mover};
    SgBan ban;
    ASSERT_EQ(PlayAs(ban, mover, kDropPosition), "");
    const int index = ban.MochiIndexOfKind(KE);
    Koma* knight = *std::next(ban.Mochi(mover)->begin(), index);
    const std::string before = DescribeBan(ban);
    ASSERT_TRUE(ban.Drop(index, v("43")));
    ASSERT_TRUE(ban.Undo());
    EXPECT_EQ(BanInvariantError(ban), "");
    EXPECT_EQ(DescribeBan(ban), before) << "side " << mover;
    EXPECT_FALSE(ban.IsOccupied(v("43")));
    EXPECT_EQ(ban.Mochi(mover)->back(), knight);
    EXPECT_EQ(knight->Square(), kInHand);
    EXPECT_EQ(knight->Owner(), mover);
    EXPECT_FALSE(knight->IsPromoted());
    EXPECT_EQ(std::count(ban.BanKoma(mover).begin(), ban.BanKoma(mover).end(), knight), 0);
    EXPECT_EQ(ban.Turn(), mover);
  }
}

}  // namespace
