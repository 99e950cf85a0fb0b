#include "perft.h"

#include <gtest/gtest.h>

#include <string>

#include "play.h"
#include "rules/sg_ban.h"
#include "tests/support/ban_check.h"

namespace {

// Depth 4 is the first where these rules part from standard shogi's (719,731): a move may leave
// its own king in check, so the count pins that nothing here looks for check.
TEST(Perft, InitialPositionCounts) {
  const std::int64_t kLeaves[] = {1, 30, 900, 25470, 720850};
  SgBan ban;
  const std::string before = DescribeBan(ban);
  for (int depth = 0; depth < 5; ++depth) {
    EXPECT_EQ(Perft(ban, depth), kLeaves[depth]) << "depth " << depth;
    EXPECT_EQ(DescribeBan(ban), before) << "after depth " << depth;
  }
}

// Board plies by CheckMove, one per promotion choice.
int BoardPlies(const SgBan& ban) {
  int plies = 0;
  for (int from = 0; from < kSquareCount; ++from) {
    for (int to = 0; to < kSquareCount; ++to) {
      const MoveCheck code = ban.CheckMove(SquareIndex(from), SquareIndex(to));
      plies += code == MoveCheck::PromotionOptional ? 2 : code != MoveCheck::Illegal ? 1 : 0;
    }
  }
  return plies;
}

// Empty squares where the mover may drop this kind, counted in the mover's own view.
int DropSquares(const SgBan& ban, Side mover, KomaKind kind) {
  int count = 0;
  for (int x = 0; x < 9; ++x) {
    for (int y = 0; y < 9; ++y) {
      const SquareIndex s = mover == Sente ? MakeSquare(x, y) : Rotate(MakeSquare(x, y));
      if (ban.IsOccupied(s)) continue;
      if (kind == KE) {
        count += x != 0 && x != 8 && y >= 2;
      } else {
        count += (kind != FU && kind != KY) || y >= 1;
      }
    }
  }
  return count;
}

TEST(Perft, EachKindInHandDropsOncePerSquare) {
  for (Side mover : {Sente, Gote}) {
    SgBan ban;
    ASSERT_EQ(PlayAs(ban, mover, kDropPosition), "");  // two pawns, lance, knight, bishop
    const int drops = DropSquares(ban, mover, FU) + DropSquares(ban, mover, KY) +
                      DropSquares(ban, mover, KE) + DropSquares(ban, mover, KA);
    EXPECT_EQ(Perft(ban, 1), BoardPlies(ban) + drops) << "side " << mover;
  }
}

TEST(Perft, WalkWithCapturesPromotionsAndDropsRestoresTheBoard) {
  SgBan ban;
  ASSERT_EQ(PlayAs(ban, Sente, kDropPosition), "");
  const std::string before = DescribeBan(ban);
  EXPECT_GT(Perft(ban, 2), 0);
  EXPECT_EQ(DescribeBan(ban), before);
  EXPECT_EQ(BanInvariantError(ban), "");
}

}  // namespace
