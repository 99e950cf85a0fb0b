#pragma once

#include <cstdint>

#include "record/sashite.h"
#include "rules/sg_ban.h"

// What standard shogi forbids and this board allows: other programs may refuse a record at the
// first such ply.
enum class DepartureKind : std::uint8_t {
  None = 0,
  KingCaptured,
  KingDropped,
  SecondPawn,      // a second unpromoted pawn of one side on a file (nifu)
  OwnKingInCheck,  // a ply that leaves or puts the mover's own king in check
  PawnDropMate,    // uchifuzume
};

struct Departure {
  DepartureKind kind = DepartureKind::None;
  int ply = 0;            // 1-based
  std::int64_t line = 0;  // of the record entry, where there is one
};

const char* DepartureText(DepartureKind kind);

// Whether a piece of `by` reaches `target` by its movement with a clear path.
bool IsAttacked(const SgBan& ban, SquareIndex target, Side by);

// KingCaptured or KingDropped when the ply does that, else None: the departures that a ply
// shows by itself, and the ones at which other programs stop reading a KIF or CSA record.
DepartureKind KingDeparture(const Sashite& te);

// The departure of the ply just made, `te` being that ply as taken before it was made. The
// board is left as it was (the pawn-drop-mate test tries the replies and takes them back).
DepartureKind FindDeparture(SgBan* ban, const Sashite& te);
