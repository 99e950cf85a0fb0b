#pragma once

#include <string>

#include "kifu/lines.h"
#include "record/sashite.h"
#include "rules/koma.h"
#include "rules/square.h"

// Japanese move notation as record files and players write it, in UTF-8. A square is its file
// in a full-width digit and its rank in a kanji numeral, file index x and rank index y being
// shogi file x + 1 and rank y + 1: (6, 6) is "７七".

// kFileNumerals[x] and kRankNumerals[y].
const char* FileKanji(int x);
const char* RankKanji(int y);

// The mover's mark: "▲" for Sente, "△" for Gote.
const char* SideMark(Side side);

// The name a record gives a piece: "歩", "と", "成銀", "龍" and so on.
const char* KifKomaName(KomaKind kind, bool promoted);

// The ply as KIF writes it: "７六歩(77)", "同　銀(31)", "２二角成(88)", "４五角打". A declined
// promotion has no mark ("２二角(88)"): the programs that write KIF leave it out, and readers
// stop at one. A ply whose origin held no piece has no name: "７六(77)".
std::string KifMoveText(const Sashite& te);
// The same, appended to `out`.
void AppendKifMoveText(const Sashite& te, std::string* out);

// The same with the mover's mark and a declined promotion said, as players read it:
// "▲７六歩(77)", "△同　銀(31)", "▲２二角不成(88)".
std::string MarkedMoveText(const Sashite& te);

// The same without the origin, as a move list and a reader say it: "▲７六歩", "△同　銀",
// "▲２二角不成", "▲４五角打".
std::string ShortMoveText(const Sashite& te);

// Reading the same notation. A digit 1..9 as an index 0..8: an ASCII or full-width digit, or
// with `kanji` also a kanji numeral; -1, with nothing eaten, when none is here.
int EatDigit(Cursor* c, bool kanji);

// A piece name as records write it, the variants included ("王", "竜", "全"...).
struct KomaName {
  std::string_view text;
  KomaKind kind;
  bool promoted;
};
// The name here, eaten; null when there is none.
const KomaName* EatKomaName(Cursor* c);
