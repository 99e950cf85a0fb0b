#pragma once

#include <set>
#include <string>

#include "rules/koma.h"
#include "rules/sg_ban.h"
#include "rules/square.h"

// Squares are written as two digits, file index then rank index: "43" is (4, 3), code 31.
SquareIndex Sq(const std::string& xy);
// Parses a list of such squares separated by spaces.
std::set<int> SquareSet(const std::string& list);

// The same square seen from the other side: (x, y) becomes (8 - x, 8 - y). The initial position
// maps onto itself with the sides swapped, so a script for Sente serves Gote when rotated.
SquareIndex Rotate(SquareIndex s);

// One side's view of the board: squares are rotated for Gote.
struct View {
  Side mover;
  SquareIndex operator()(const std::string& xy) const {
    return mover == Sente ? Sq(xy) : Rotate(Sq(xy));
  }
};

// Plays plies separated by spaces: "xy-xy" a board move, "xy-xy+" a promoting one, "FU*xy" a
// drop of the first piece of that kind in the mover's hand. Squares are rotated when `rotate`.
// Returns "" when every ply was made, else the first refused ply.
std::string PlayPlies(SgBan& ban, const std::string& script, bool rotate = false);

// Plays the script for `mover` in its own view; the opponent answers every ply (and, when it
// is to move first, opens) by shuttling its rook between "71" and "61" of the mover's view.
std::string PlayAs(SgBan& ban, Side mover, const std::string& script);

// Scripts in Sente's view, for PlayAs.
// The file-0 pawn marches up, takes the pawn and, promoting, the lance; the promoted pawn then
// takes the knight. Sente holds FU, KY, KE in that order; its lance on "08" has an open file.
inline const std::string kFile0Raid = "06-05 05-04 04-03 03-02 02-01 01-00+ 00-10";
// Then the promoted pawn also takes the silver and the gold: Sente holds FU, KY, KE, GI, KI.
inline const std::string kBackRankRaid = kFile0Raid + " 10-20 20-30";
// The silver on "28" climbs to "33", just below the zone.
inline const std::string kSilverUp = "26-25 28-27 27-26 26-35 35-34 34-33";
// After the file-0 raid the promoted pawn takes the bishop and the "12" pawn and steps back to
// "13": Sente holds FU, KY, KE, KA, FU in that order, and "11" and "12" are empty.
inline const std::string kDropPosition = kFile0Raid + " 10-11 11-12 12-13";
