// The position some moves ago, read off the history without touching the board: what Undo
// would give back, from any start.

#include <gtest/gtest.h>

#include <vector>

#include "rules/sg_ban.h"
#include "tests/record/random_game.h"
#include "tests/support/ban_check.h"

namespace {

void ExpectSame(const Kyokumen& got, const Kyokumen& want, int moves) {
  EXPECT_TRUE(got.SamePlacement(want)) << moves << " moves back";
  EXPECT_EQ(got.turn, want.turn) << moves << " moves back";
  EXPECT_EQ(got.ply, want.ply) << moves << " moves back";
}

// A random game of captures, drops and promotions, from the even start and from one where
// Gote moves first at move 7, against a twin that takes the moves back one by one.
TEST(PositionBefore, IsWhatTakingThatManyMovesBackGives) {
  Kyokumen gote = Kyokumen::Even();
  gote.At(MakeSquare(0, 0)) = Masu{};  // Gote gives a lance
  gote.turn = Gote;
  gote.ply = 7;
  for (const Kyokumen& start : {Kyokumen::Even(), gote}) {
    SgBan ban;
    SgBan twin;
    ban.SetUp(start);
    twin.SetUp(start);
    const int end = ban.MoveCount() + 300;
    ASSERT_TRUE(random_game::Play(&ban, end, 11));
    ASSERT_TRUE(random_game::Play(&twin, end, 11));
    const std::string before = DescribeBan(ban);
    for (int moves = 0; moves <= 300; ++moves) {
      ExpectSame(ban.PositionBefore(moves), twin.Position(), moves);
      twin.Undo();
    }
    ExpectSame(ban.PositionBefore(301), start, 301);
    EXPECT_EQ(DescribeBan(ban), before) << "the board changed";
  }
}

}  // namespace
