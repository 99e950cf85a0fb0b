// A ply taken before the board makes it says the same however it is taken: asking the zones
// alone for promotion, for a ply the board then makes, agrees with the full check of the move.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "record/sashite.h"
#include "rules/sg_ban.h"
#include "tests/record/random_game.h"

namespace {

bool Same(const Sashite& a, const Sashite& b) {
  return a.side == b.side && a.from == b.from && a.to == b.to && a.kind == b.kind &&
         a.known == b.known && a.promoted == b.promoted && a.promote == b.promote &&
         a.couldPromote == b.couldPromote && a.dou == b.dou && a.capturesKing == b.capturesKing;
}

TEST(Sashite, TakenBeforeTheMoveAgreesWithTheFullCheckForEveryLegalPly) {
  std::mt19937 rng(11);
  int promotions = 0;
  for (int game = 0; game < 20; ++game) {
    SgBan ban;
    SquareIndex lastTo = kInHand;
    for (int n = 0; n < 150; ++n) {
      std::vector<random_game::Ply> legal;
      random_game::AddBoardMoves(ban, &legal);
      random_game::AddDrops(ban, &legal);
      if (legal.empty()) break;
      for (const random_game::Ply& p : legal) {
        const KomaKind kind =
            p.drop ? (*std::next(ban.Mochi(ban.Turn())->begin(), p.from))->Kind() : FU;
        const SquareIndex from = p.drop ? kInHand : SquareIndex(p.from);
        const Sashite full = MakeSashite(ban, from, SquareIndex(p.to), p.promote, kind, lastTo);
        const Sashite fast =
            MakeSashiteToPlay(ban, from, SquareIndex(p.to), p.promote, kind, lastTo);
        ASSERT_TRUE(Same(full, fast)) << "game " << game << " ply " << n;
        promotions += full.couldPromote;
      }
      const random_game::Ply& p = legal[rng() % legal.size()];
      ASSERT_TRUE(random_game::Apply(&ban, p));
      lastTo = SquareIndex(p.to);
    }
  }
  EXPECT_GT(promotions, 0);
}

}  // namespace
