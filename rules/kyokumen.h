#pragma once

#include <cstdint>

#include "koma.h"
#include "square.h"

// A position on its own (局面, kyokumen), as records write a start: what stands on each square,
// how many pieces of each kind each hand holds, the side to move and the number of the move to
// be made next. A piece on no square and in no hand is out of play, as a handicap's pieces are:
// it belongs to neither side and never comes back.
struct Masu {
  bool occupied = false;
  Side owner = Sente;
  KomaKind kind = OU;
  bool promoted = false;

  bool operator==(const Masu& o) const {
    return occupied == o.occupied &&
           (!occupied || (owner == o.owner && kind == o.kind && promoted == o.promoted));
  }
};

// How many pieces of each kind (by KomaKind) one set holds: 40 in all.
constexpr std::uint8_t kKomaSet[kKomaKindCount] = {2, 2, 2, 4, 4, 4, 4, 18};

struct Kyokumen {
  Masu squares[kSquareCount];
  std::uint8_t hands[2][8] = {};  // by side, then KomaKind; a captured king lies in a hand too
  Side turn = Sente;
  int ply = 1;  // the number of the next move

  // The even initial position, Sente to move at move 1.
  static Kyokumen Even();

  Masu& At(SquareIndex s) { return squares[s.Code()]; }
  const Masu& At(SquareIndex s) const { return squares[s.Code()]; }
  std::uint8_t& Hand(Side side, KomaKind kind) { return hands[side == Sente ? 0 : 1][kind]; }
  std::uint8_t Hand(Side side, KomaKind kind) const { return hands[side == Sente ? 0 : 1][kind]; }
  // The pieces of this kind on the board, promoted or not, and in both hands.
  int Count(KomaKind kind) const;
  // Same pieces on the same squares, same hands and side to move; the move number is not asked.
  bool SamePlacement(const Kyokumen& o) const;
  bool IsEven() const { return SamePlacement(Even()); }
};
