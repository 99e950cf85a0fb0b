#pragma once

#include <string>

#include "rules/sg_ban.h"

// Empty when the board's invariants hold: 40 pieces, each in exactly one list; board pieces
// owned by their list's side and named by their square; hand pieces in hand and unpromoted;
// kings and golds never promoted; as many history records as moves, the last naming the piece on
// its square (and a captured one in the mover's hand). Otherwise what is wrong.
std::string BanInvariantError(const SgBan& ban);

// The whole observable state as text: every square, both hands by kind, the move count and the
// history length, for comparing two boards.
std::string DescribeBan(const SgBan& ban);
