#include "kyokumen.h"

#include <algorithm>
#include <iterator>

namespace {

// The back rank, the same from either side.
constexpr KomaKind kBackRank[9] = {KY, KE, GI, KI, OU, KI, GI, KE, KY};

}  // namespace

Kyokumen Kyokumen::Even() {
  Kyokumen k;
  for (int x = 0; x < 9; ++x) {
    k.At(MakeSquare(x, 8)) = {true, Sente, kBackRank[x], false};
    k.At(MakeSquare(x, 6)) = {true, Sente, FU, false};
    k.At(MakeSquare(x, 0)) = {true, Gote, kBackRank[x], false};
    k.At(MakeSquare(x, 2)) = {true, Gote, FU, false};
  }
  k.At(MakeSquare(1, 7)) = {true, Sente, HI, false};  // ２八飛
  k.At(MakeSquare(7, 7)) = {true, Sente, KA, false};  // ８八角
  k.At(MakeSquare(7, 1)) = {true, Gote, HI, false};   // ８二飛
  k.At(MakeSquare(1, 1)) = {true, Gote, KA, false};   // ２二角
  return k;
}

int Kyokumen::Count(KomaKind kind) const {
  int n = hands[0][kind] + hands[1][kind];
  for (const Masu& m : squares) n += m.occupied && m.kind == kind ? 1 : 0;
  return n;
}

bool Kyokumen::SamePlacement(const Kyokumen& o) const {
  return turn == o.turn && std::equal(std::begin(squares), std::end(squares), o.squares) &&
         std::equal(&hands[0][0], &hands[0][0] + 16, &o.hands[0][0]);
}
