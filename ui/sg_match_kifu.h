#pragma once

// A match in the game's record: the players' names, when it began and ended, the time control,
// the time each move took and how the game ended. No Qt.

#include "kifu/formats.h"
#include "record/kifu.h"
#include "ui/sg_match.h"

// Puts the match into `kifu`, the record of the game it was played in, for writing as
// `format` (the header spells the time control as the format does). Times are whole seconds,
// rounded down, as the records count them; moves made before the match keep what they had. A
// decided game ends 投了 or 時間切れ, a paused one 中断. Outside a match nothing changes.
void AddMatchToKifu(const SgMatch& match, Format format, Kifu* kifu);

// A moment as the record's dates are written: "2026/01/02 10:00:00", local time.
std::string KifuDateText(std::time_t when);
