#pragma once

#include <cstdint>

#include "rules/koma.h"
#include "rules/sg_ban.h"
#include "rules/square.h"

// One ply (Sashite, 指し手, a move as records write it) as the record formats need it, taken from
// the board just before the ply is made: which piece moved (its kind and whether it was already
// promoted), from where to where, and what promotion meant for it. Every format writes a ply from
// these fields alone.
struct Sashite {
  Side side = Sente;
  SquareIndex from = kInHand;  // kInHand for a drop
  SquareIndex to;
  KomaKind kind = FU;
  bool known = true;          // false when no piece stood on `from` (a refused entry)
  bool promoted = false;      // the piece was promoted before the ply
  bool promote = false;       // the ply promotes it
  bool couldPromote = false;  // promotion was optional or forced
  bool dou = false;           // lands on the previous ply's destination (同)
  bool capturesKing = false;

  bool IsDrop() const { return from == kInHand; }
};

// The ply of the piece on `from` (or, for from == kInHand, a drop of `kind`) as the board
// holds it now. `lastTo` is the previous ply's destination, or kInHand at the start.
Sashite MakeSashite(const SgBan& ban, SquareIndex from, SquareIndex to, bool promote, KomaKind kind,
                    SquareIndex lastTo);

// The same for a ply the board is then asked to make, its description kept only when the board
// makes it: promotion is asked of the board's zones alone, sparing a second test of the path,
// which the move makes itself.
Sashite MakeSashiteToPlay(const SgBan& ban, SquareIndex from, SquareIndex to, bool promote,
                          KomaKind kind, SquareIndex lastTo);

// Makes the ply on the board; false, with nothing changed, when the board refuses it.
bool ApplySashite(SgBan* ban, const Sashite& te);
