#pragma once

// A match in the game's record: the players' names, when it began and ended, the time control,
// the time each move took and how the game ended. No Qt.

#include <cstdint>
#include <string>

#include "kifu/formats.h"
#include "record/kifu.h"
#include "ui/sg_match.h"

// A move's time as the records keep it: whole seconds, rounded down (-1 for none).
std::int32_t RecordedMs(Millis ms);

// The match's header lines in `kifu`: the names, 開始日時, the time control as `format` words it
// (KIF's 持ち時間 and 秒読み, CSA's $TIME_LIMIT, none where the format cannot say it), and
// 終了日時 once the game is decided (none before). Outside a match nothing changes.
void PutMatchHeader(const SgMatch& match, Format format, Kifu* kifu);

// How `line`, the match's, ends as the match stands: 投了 or 切れ負け once decided, 中断 while
// paused, nothing while the clocks run. Outside a match nothing changes.
void PutMatchEnd(const SgMatch& match, KifuLine* line);

// Both, and each match move's time, into a record whose main line is the game from its start
// (moves before the match keep what they had).
void AddMatchToKifu(const SgMatch& match, Format format, Kifu* kifu);

// A move's time as the move list shows it: "0:12", "12:05", "1:02:03".
std::string MoveTimeText(std::int32_t ms);

// A moment as the record's dates are written: "2026/01/02 10:00:00", local time.
std::string KifuDateText(std::time_t when);
