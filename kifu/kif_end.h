#pragma once

// How KIF and KI2 say how a game ended: KIF with a word in its move column ("  65 投了"), both
// with the closing line ("まで64手で後手の勝ち"). One table serves the readers and the writers.

#include <string>
#include <string_view>

#include "record/kifu.h"
#include "rules/square.h"

// The end a word of KIF's move column names; Other for a word of no end known here.
KifuEnd KifEndOfWord(std::string_view word);
// The word KIF writes for a line's end: the table's, or the line's own for Other.
std::string_view KifEndWord(const KifuLine& line);

// Reads a closing line ("まで64手で後手の勝ち", "まで5手で中断"): false when the text is not
// one; else the end it names (None when it names none, Other with the rest of the line kept).
bool ReadKifSummary(std::string_view text, KifuEnd* end, std::string* word);

// Appends the closing line of a line of play that ended after the move numbered `last`, with
// `toMove` to move; `handicap` names the sides 下手 and 上手 instead of 先手 and 後手. Nothing for
// a line without an end.
void AppendKifSummary(const KifuLine& line, int last, Side toMove, bool handicap, std::string* out);
