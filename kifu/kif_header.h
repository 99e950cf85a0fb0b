#pragma once

#include <string>
#include <string_view>

#include "kifu/formats.h"
#include "kifu/lines.h"
#include "record/kifu.h"
#include "rules/sg_ban.h"

// What KIF and KI2 share besides the plies: the text's encoding, and the header, comment and
// diagram lines before and between the plies.

// The record as UTF-8: a byte-order mark or valid UTF-8 says UTF-8, else it is Shift_JIS.
// False with the error at the line of the stray byte when it is neither.
bool DecodeKifText(const std::string& bytes, std::string* text, KifuError* error);

// The written record in Shift_JIS (code page 932) or as it is; false, with `out` as it was,
// for a character with no Shift_JIS form (never one the writers write).
bool EncodeKifText(std::string text, bool shiftJis, std::string* out, KifuError* error);

// Reads the lines that are not plies. Only the even start is read: a handicap or a diagram of
// any other position is refused, and a diagram of the even start (both hands なし, the nine
// |…| rows) is read as that start.
class KifHeader {
 public:
  // A header, comment, diagram or blank line is taken; false with the error for one that says
  // the start is not the even one, or for a line that is none of these.
  bool Read(const Line& line, KifuError* error);
  // Where the plies begin, and again where the text ends: false with the error at the
  // diagram's first line when a diagram was begun and not finished.
  bool BeginPlies(KifuError* error) const;

 private:
  bool ReadRow(const Line& line, KifuError* error);
  void Begin(const Line& line) {
    if (first.number == 0) first = line;
  }

  Line first{0, {}};  // the diagram's first line; number 0 while none is seen
  int rows = 0;
  bool hands[2] = {};
};

// A reading in progress: the reader's own board, the line of play its moves go to, the last
// move's destination (for 同) and whether a word has ended the game.
struct KifReading {
  SgBan ban;
  KifuLine* line = nullptr;
  SquareIndex lastTo = kInHand;
  bool ended = false;

  // Makes a move read from `text` on the board and appends it to the line; false with the
  // board's reason when it refuses.
  bool Play(SquareIndex from, SquareIndex to, bool promote, KomaKind kind, const Line& text,
            KifuError* error) {
    return PlayRead(&ban, from, to, promote, kind, &lastTo, text, error, &line->moves);
  }
};

// How a record of the family writes its plies.
struct KifPlies {
  // Whether a line holds plies (else it is a header, comment or diagram line).
  bool (*holds)(std::string_view line);
  // Reads the plies of such a line and makes them; `ended` is set once a word ends the game.
  bool (*read)(const Line& line, KifReading* reading, KifuError* error);
  // Whether a line looks like it holds a ply, for a read that found none.
  bool (*looksLikePly)(std::string_view line);
};

// The reader both share: the text decoded, then every line up to a variation or the closing
// まで line taken as plies or as a header line, into `kifu`.
bool ReadKifFamily(const std::string& bytes, const KifPlies& plies, Kifu* kifu, KifuError* error);
