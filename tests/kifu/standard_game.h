#pragma once

// Plays seeded random games that stay within standard shogi, for the tools that hand games to
// other programs (the record cross-check, the batch benchmark). Header-only, so that the
// benchmark needs no test library.

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <random>
#include <vector>

#include "kifu/departure.h"
#include "record/kifu.h"
#include "tests/record/random_game.h"

namespace standard_game {

// Makes a random ply that standard shogi allows too, appended to `made` when given; false when
// there is none (mate).
inline bool PlayStandardPly(SgBan* ban, std::mt19937* rng, SquareIndex* lastTo,
                            std::vector<KifuMove>* made = nullptr) {
  std::vector<random_game::Ply> legal;
  random_game::AddBoardMoves(*ban, &legal);
  random_game::AddDrops(*ban, &legal);
  // Kinds are taken before any trial: taking back a trial drop reorders the hand.
  std::vector<Sashite> candidates;
  for (const random_game::Ply& p : legal) {
    const KomaKind kind =
        p.drop ? (*std::next(ban->Mochi(ban->Turn())->begin(), p.from))->Kind() : FU;
    candidates.push_back(MakeSashite(*ban, p.drop ? kInHand : SquareIndex(p.from),
                                     SquareIndex(p.to), p.promote, kind, *lastTo));
  }
  std::shuffle(candidates.begin(), candidates.end(), *rng);
  for (const Sashite& te : candidates) {
    if (!ApplySashite(ban, te)) std::abort();
    if (FindDeparture(ban, te) == DepartureKind::None) {
      *lastTo = te.to;
      if (made != nullptr) made->push_back({te, -1});
      return true;
    }
    ban->Undo();
  }
  return false;
}

}  // namespace standard_game
