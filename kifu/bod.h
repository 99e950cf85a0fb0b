#pragma once

// KIF's board diagram (盤面図, BOD), which KIF and KI2 records give for a start other than the
// even one or a named handicap, and which players paste:
//   後手の持駒：角　歩二
//     ９ ８ ７ ６ ５ ４ ３ ２ １
//   +---------------------------+
//   |v香v桂 ・ ・ ・ ・ ・ ・ ・|一      (nine rows: " ・" empty, " 歩" Sente's, "v歩" Gote's)
//   ...
//   +---------------------------+
//   先手の持駒：なし
//   後手番                              (先手番 when Sente moves; 上手 and 下手 do as well)
//   手数＝32                            (the moves made before, when there were any)

#include <string>
#include <string_view>

#include "kifu/formats.h"
#include "kifu/lines.h"
#include "rules/kyokumen.h"

class BodReader {
 public:
  // Takes a line of a diagram: false with `taken` false for a line that is none, false with the
  // error for a diagram line that does not read.
  bool Read(const Line& line, bool* taken, KifuError* error);
  bool Seen() const { return first.number != 0; }
  // Whether the diagram names its sides 上手 and 下手, as a handicap game's does.
  bool UpperAndLower() const { return upperAndLower; }
  // The position drawn (the side to move and move number included); false with the error at
  // the diagram's first line when its rows are not all there.
  bool Finish(Kyokumen* position, KifuError* error) const;

 private:
  bool ReadRow(const Line& line, KifuError* error);
  bool ReadHand(const Line& line, Side side, std::string_view value, KifuError* error);

  KeptLine first;  // the diagram's first line; number 0 while none is seen
  Kyokumen drawn;  // empty until the rows and hands fill it
  int rows = 0;
  bool hands[2] = {};
  bool upperAndLower = false;
};

// Appends the diagram of a position; `handicap` names the sides 下手 and 上手.
void AppendBod(const Kyokumen& position, bool handicap, std::string* out);
