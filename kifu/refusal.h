#pragma once

#include <cstdint>

#include "rules/koma.h"
#include "rules/sg_ban.h"
#include "rules/square.h"

// Why the board refuses a ply. The board itself only answers yes or no; this names the first
// of its tests that fails, in the order the board makes them.
enum class Refusal : std::uint8_t {
  None = 0,
  OutOfRange,
  NoTurnKoma,
  NotItsMovement,
  OwnKomaOnTarget,
  PathBlocked,
  PromotionImpossible,
  PromotionNotAsked,
  DropNotInHand,
  DropOccupied,
  DropDeadSquare,
  KnightEdgeFile,  // this board's own rule, which standard shogi lacks
};

// A short English phrase for the reason, for instance "path blocked".
const char* RefusalText(Refusal refusal);

// What the board would say to Move(from, to, promote) and to a drop of `kind` on `to`, for the
// side to move. None exactly when the board makes the ply.
Refusal CheckBanMove(const SgBan& ban, SquareIndex from, SquareIndex to, bool promote);
Refusal CheckBanDrop(const SgBan& ban, KomaKind kind, SquareIndex to);
