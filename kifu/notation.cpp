#include "kifu/notation.h"

namespace {

const char* const kFileKanji[9] = {"１", "２", "３", "４", "５", "６", "７", "８", "９"};
const char* const kRankKanji[9] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
const char* const kKifNames[kKomaKindCount] = {"玉", "飛", "角", "金", "銀", "桂", "香", "歩"};
const char* const kKifNariNames[kKomaKindCount] = {"玉",   "龍",   "馬",   "金",
                                                   "成銀", "成桂", "成香", "と"};

bool CanPromoteKind(KomaKind kind) { return kind != OU && kind != KI; }

std::string MoveText(const Sashite& te, bool markDecline) {
  std::string text;
  text.reserve(24);
  if (te.dou) {
    text += "同　";
  } else {
    text += kFileKanji[FileOf(te.to)];
    text += kRankKanji[RankOf(te.to)];
  }
  if (te.known) text += KifKomaName(te.kind, te.promoted);
  if (te.IsDrop()) return text + "打";
  if (te.promote) {
    text += "成";
  } else if (te.couldPromote && markDecline) {
    text += "不成";
  }
  text += '(';
  text += static_cast<char>('1' + FileOf(te.from));
  text += static_cast<char>('1' + RankOf(te.from));
  text += ')';
  return text;
}

}  // namespace

const char* FileKanji(int x) { return kFileKanji[x]; }
const char* RankKanji(int y) { return kRankKanji[y]; }

const char* KifKomaName(KomaKind kind, bool promoted) {
  return promoted && CanPromoteKind(kind) ? kKifNariNames[kind] : kKifNames[kind];
}

std::string KifMoveText(const Sashite& te) { return MoveText(te, false); }

std::string MarkedMoveText(const Sashite& te) {
  return (te.side == Sente ? "▲" : "△") + MoveText(te, true);
}
