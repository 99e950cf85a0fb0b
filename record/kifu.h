#pragma once

// The record of a game as a value (棋譜, kifu): what any record format holds, in one shape that
// every reader in kifu/ builds and every writer reads. It knows no format's text: KIF's, CSA's
// and USI's spellings of keys, ends and moves live with those formats.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "record/sashite.h"
#include "rules/kyokumen.h"

class SgBan;

// The header keys formats share under different spellings (KIF's 先手, CSA's N+). A header line
// with any other key keeps its key as the source wrote it and has KifuKey::Other.
enum class KifuKey : std::uint8_t {
  Other,
  Sente,  // 先手 / 下手 (KIF), N+ (CSA): the name of the side that moves first in an even game
  Gote,   // 後手 / 上手, N-
  Start,  // 開始日時, $START_TIME
  End,    // 終了日時, $END_TIME
  Event,  // 棋戦, $EVENT
  Site,   // 場所, $SITE
  TimeLimit,  // 持ち時間, $TIME_LIMIT
  Byoyomi,    // 秒読み (KIF only; CSA folds it into $TIME_LIMIT)
  Handicap,   // 手合割 (KIF only; CSA says it with PI or the P lines)
  Opening,    // 戦型, $OPENING
};

struct KifuHeaderLine {
  KifuKey key = KifuKey::Other;
  std::string name;   // the key as the source wrote it ("先手", "N+", "作者")
  std::string value;  // UTF-8
};

// How a game ended, as the record says. Other keeps the source's own word in KifuLine::endWord.
enum class KifuEnd : std::uint8_t {
  None,          // the record stops without saying
  Toryo,         // 投了: the side to move resigned
  Chudan,        // 中断: suspended
  Sennichite,    // 千日手: repetition
  Jishogi,       // 持将棋: impasse
  KireMake,      // 切れ負け: lost on time (KIF's word)
  JikanGire,     // 時間切れ: time ran out
  HansokuKachi,  // 反則勝ち: the side to move wins by the other's foul
  HansokuMake,   // 反則負け: the side to move lost by its own foul
  Nyugyoku,      // 入玉勝ち: a declared win by entering kings
  Tsumi,         // 詰み: mate
  Fuzumi,        // 不詰: no mate (a problem's end)
  Other,
};

// One move of a record: the ply and the time its mover took, in milliseconds (-1 when the
// record says none).
struct KifuMove {
  Sashite te;
  std::int32_t elapsedMs = -1;
};

// A line of play: the main line or a variation (変化). Comments and variations are few beside
// the moves, so they sit in maps keyed by move index rather than in every move.
struct KifuLine {
  std::vector<KifuMove> moves;
  // comments[0]: the lines before the first move; comments[i]: those after moves[i - 1].
  std::map<std::size_t, std::vector<std::string>> comments;
  // variations[i]: lines that replace moves[i] (each starting from the position before it), in
  // the order the source gives them.
  std::map<std::size_t, std::vector<KifuLine>> variations;
  KifuEnd end = KifuEnd::None;
  std::string endWord;             // the source's word when end is Other
  std::int32_t endElapsedMs = -1;  // the time the end took (KIF: its time column; CSA: its T)
};

// Where the game starts: a position, and the handicap's KIF name (香落ち...) when it is one;
// その他 for another position of a handicap game (a diagram that names its sides 上手 and 下手);
// empty for the even start and for any other position.
struct KifuStart {
  Kyokumen position = Kyokumen::Even();
  std::string handicap;
};

struct Kifu {
  std::vector<KifuHeaderLine> header;
  KifuStart start;
  KifuLine main;

  bool IsEvenStart() const { return start.position.IsEven() && start.position.ply == 1; }
  // The value of the first line with this key; null when there is none.
  const std::string* Value(KifuKey key) const;
  // Replaces the value of the first line with this key (for Other, with this name too), or
  // appends a line under `name`.
  void Set(KifuKey key, const std::string& name, const std::string& value);
};

// How far a record's main line was played on a board.
struct KifuReplay {
  std::size_t made = 0;  // moves made
  bool whole = false;    // every move of the main line was made
};

// Sets the board up at the record's start and makes the main line's moves one by one through
// SgBan::Move and SgBan::Drop, so each is checked as a move on the board is; stops at the first
// the board refuses, the board then holding those before it.
KifuReplay ReplayKifu(const Kifu& kifu, SgBan* ban);
