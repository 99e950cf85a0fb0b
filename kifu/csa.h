#pragma once

#include <cstddef>
#include <string_view>

#include "rules/koma.h"

// CSA's piece names and squares, which its reader and the reading of a typed move share.

// The kind a CSA piece name ("FU", "TO") stands for, and whether it names the promoted piece.
bool CsaKind(std::string_view name, KomaKind* kind, bool* promoted);
// The file and rank indexes of the two digits at `at` ("77" is 6, 6); false off the board.
bool CsaSquare(std::string_view s, std::size_t at, int* file, int* rank);
