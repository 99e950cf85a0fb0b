#pragma once

#include <string>

#include "record/sashite.h"
#include "rules/sg_ban.h"

// Moves as English shogi books write them (Hodges' notation as Hosking set it down): the
// piece's letter, "+" first for a promoted piece, then "-" for a move, "x" for a capture or "*"
// for a drop, the square as its file digit and rank letter, and "+" or "=" where the move could
// promote and did or did not: "P-7f", "Bx2b+", "S*5e", "N-7c=", "+Rx8b". Where another piece
// of the mover's with the same letter could go there too, the piece's own square follows its
// letter: "G6i-5h". The letters and the squares are USI's, which took them from these books.

// The ply as the books write it, on `ban` as it stands just before the ply is made.
std::string WesternMoveText(const SgBan& ban, const Sashite& te);
// The same, appended to `out`.
void AppendWesternMove(const SgBan& ban, const Sashite& te, std::string* out);
