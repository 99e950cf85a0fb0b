#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "record/sashite.h"
#include "rules/koma.h"
#include "rules/kyokumen.h"
#include "rules/square.h"

// The piece letters of USI, which its position text SFEN shares: "KRBGSNLP" by kind, Sente's
// in capitals, Gote's in small letters.
extern const char kUsiLetters[kKomaKindCount + 1];

// A position as SFEN, without a line end: "lnsgkgsnl/1r5b1/.../LNSGKGSNL b - 1". False with
// the reason for a king in hand, which SFEN cannot say.
bool SfenOf(const Kyokumen& position, std::string* sfen, std::string* why);

// The position that SFEN's fields (board, side to move, hands and, optionally, the move
// number, else 1) give; false with the reason.
bool ReadSfenFields(const std::vector<std::string_view>& fields, Kyokumen* position,
                    std::string* why);

// A square as USI writes it ("7g" for (6, 6)), and a ply ("7g7f", "P*5e", "8h2b+"), appended
// to `out`. A king drop, which USI cannot say, comes out as "K*5e".
void AppendUsiSquare(SquareIndex s, std::string* out);
void AppendUsiMove(const Sashite& te, std::string* out);

// The words of a line, split at blanks and tabs.
std::vector<std::string_view> UsiWords(std::string_view text);

// The square a USI move names at `at` ("7g" is (6, 6)); false off the board.
bool UsiSquare(std::string_view m, std::size_t at, SquareIndex* s);
