#include "perft.h"

std::int64_t Perft(SgBan& ban, int depth) {
  if (depth == 0) return 1;
  std::int64_t leaves = 0;
  auto below = [&](bool made) {
    if (!made) return;
    leaves += Perft(ban, depth - 1);
    ban.Undo();
  };
  for (int f = 0; f < kSquareCount; ++f) {
    for (int t = 0; t < kSquareCount; ++t) {
      const SquareIndex from(f), to(t);
      const MoveCheck code = ban.CheckMove(from, to);
      if (code == MoveCheck::Illegal) continue;
      if (code != MoveCheck::PromotionForced) below(ban.Move(from, to, false));
      if (code != MoveCheck::NoPromotion) below(ban.Move(from, to, true));
    }
  }
  // An undone drop returns its piece to the back of the hand, so the index is asked again.
  for (int kind = 0; kind < kKomaKindCount; ++kind) {
    for (int to = 0; to < kSquareCount; ++to) {
      const int index = ban.MochiIndexOfKind(static_cast<KomaKind>(kind));
      if (!ban.HasMochiIndex(index)) break;
      below(ban.Drop(index, SquareIndex(to)));
    }
  }
  return leaves;
}
