#pragma once

#include "rules/koma.h"

// The piece letters of USI, which its position text SFEN shares: "KRBGSNLP" by kind, Sente's
// in capitals, Gote's in small letters.
extern const char kUsiLetters[kKomaKindCount + 1];
