#pragma once

#include <string>
#include <string_view>

#include "kifu/bod.h"
#include "kifu/formats.h"
#include "kifu/lines.h"
#include "record/kifu.h"
#include "record/teai.h"

// What KIF and KI2 share besides the moves: the header lines ("key：value"),
// the comments and the start (手合割 or a board diagram) before the moves.

// The shared key a KIF header name stands for; Other for any other name.
KifuKey KifKeyOf(std::string_view name);
// The name KIF writes for a shared key; `handicap` gives 下手 and 上手 for the two sides.
std::string_view KifKeyName(KifuKey key, bool handicap);
// Whether the record names its sides 下手 and 上手: its start is a handicap, or its header
// names a side so.
bool KifHandicapNames(const Kifu& kifu);

// Reads the lines before the moves into the record: header lines in their order, comment lines
// (`*`) as the comment before the first move, the handicap and a board diagram.
class KifHeader {
 public:
  explicit KifHeader(Kifu* kifu) : kifu(kifu) {}
  // Takes a line; false with the error for one that is none of these.
  bool Read(const Line& line, KifuError* error);
  // Sets the record's start where the moves begin (or the text ends): the diagram's position,
  // else the handicap's, else the even start; false with the error when a diagram is not whole
  // or the 手合割 line names a start that no diagram gives.
  bool SetStart(KifuError* error);

 private:
  Kifu* kifu;
  BodReader bod;
  const Teai* teai = nullptr;
  KeptLine unknownTeai;  // a 手合割 line of a name of no known start
};

// Appends the header lines and the start: the 手合割 line where the header had it (else after
// the header), or for any other start a board diagram after the header.
void AppendKifHeader(const Kifu& kifu, std::string* out);
// Appends comment lines, one `*` line each (a line holding line ends is split).
void AppendKifComments(const std::vector<std::string>& lines, std::string* out);
