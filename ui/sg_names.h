#pragma once

#include <string>

#include "rules/koma.h"
#include "rules/square.h"

// What the window's texts call squares, sides and pieces, in its language: "５五", "先手" and "歩"
// in Japanese, "5e", "sente" and "pawn" in English. The pieces on the board keep their kanji.

std::string SquareName(SquareIndex square);
std::string SideName(Side side);
// A piece by the name records give it (KifKomaName): "歩", "と", "成銀", "龍".
std::string PieceName(KomaKind kind, bool promoted);
