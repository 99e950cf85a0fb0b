#pragma once

// The record of the game on a board: its history as moves, with what the game was opened with
// (header, start, comments, times, variations, the end) kept where it still holds. The board
// must have been set up at the record's start (ReplayKifu does that).

#include <cstddef>

#include "record/kifu.h"

class SgBan;

// How many of the line's first moves the board's history makes, in the same order.
std::size_t MatchingMoves(const KifuLine& line, const SgBan& ban);

// Whether the board's history is the line's moves, all of them and no others.
bool IsLineOf(const KifuLine& line, const SgBan& ban);

// The game on `ban` as a record: `opened`'s header and start; the history as the main line; for
// the opened moves the history still makes, their times, the comments after them (and before
// the first) and the variations in their place; the end only when the history is the opened
// line whole. Made from the history alone, with no board replayed.
Kifu GameKifu(const Kifu& opened, const SgBan& ban);
