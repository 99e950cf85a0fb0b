#pragma once

#include <string>

#include "kifu/formats.h"

// A record's format told from its text alone, for text that comes without a file name (a paste).
// The first lines that say something decide: the board's own .kqv (a header token, then only
// numbers), USI ("position ..."), a SFEN position, CSA (V2, N+, $, P, + and - lines), KI2 (moves
// behind ▲ △ ▼ ▽ and no numbered move), else KIF, whose reader then names what it cannot read.
struct TextFormat {
  bool kqv = false;
  Format format = Format::Kif;
};
TextFormat FormatOfText(const std::string& text);
