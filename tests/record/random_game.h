#pragma once

// Plays seeded random legal games, asking the board itself what is legal. Shared by the record
// tests and the record benchmark; header-only so that the benchmark needs no test library.

#include <random>
#include <vector>

#include "rules/sg_ban.h"

namespace random_game {

struct Ply {
  bool drop;
  int from;  // the hand index for a drop
  int to;
  bool promote;
};

inline void AddBoardMoves(const SgBan& ban, std::vector<Ply>* plies) {
  for (const Koma* koma : ban.BanKoma(ban.Turn())) {
    const SquareIndex from = koma->Square();
    for (int to = 0; to < kSquareCount; ++to) {
      const MoveCheck check = ban.CheckMove(from, SquareIndex(to));
      if (check == MoveCheck::NoPromotion || check == MoveCheck::PromotionOptional)
        plies->push_back({false, from.Code(), to, false});
      if (check == MoveCheck::PromotionOptional || check == MoveCheck::PromotionForced)
        plies->push_back({false, from.Code(), to, true});
    }
  }
}

// One drop per kind held: pieces of one kind in one hand are interchangeable.
inline void AddDrops(const SgBan& ban, std::vector<Ply>* plies) {
  const MochiKoma& hand = *ban.Mochi(ban.Turn());
  bool seen[kKomaKindCount] = {};
  for (const Koma* koma : hand) {
    if (seen[koma->Kind()]) continue;
    seen[koma->Kind()] = true;
    const int index = ban.MochiIndexOfKind(koma->Kind());
    for (int to = 0; to < kSquareCount; ++to) {
      if (!ban.IsOccupied(SquareIndex(to)) && koma->CanStayUnpromoted(SquareIndex(to)))
        plies->push_back({true, index, to, false});
    }
  }
}

inline bool Apply(SgBan* ban, const Ply& ply) {
  if (ply.drop) return ban->Drop(ply.from, SquareIndex(ply.to));
  return ban->Move(SquareIndex(ply.from), SquareIndex(ply.to), ply.promote);
}

// Plays until the board holds `plies` moves. Nothing ends a game, but should a side ever have
// no legal move, the last move is taken back and another one is tried. False if the board
// refuses a move it called legal.
inline bool Play(SgBan* ban, int plies, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<Ply> legal;
  while (ban->MoveCount() < plies) {
    legal.clear();
    AddBoardMoves(*ban, &legal);
    AddDrops(*ban, &legal);
    if (legal.empty()) {
      if (!ban->Undo()) return false;
      continue;
    }
    std::uniform_int_distribution<std::size_t> pick(0, legal.size() - 1);
    if (!Apply(ban, legal[pick(rng)])) return false;
  }
  return true;
}

}  // namespace random_game
