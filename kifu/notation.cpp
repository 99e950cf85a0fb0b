#include "kifu/notation.h"

namespace {

constexpr std::string_view kWideDigits[9] = {"１", "２", "３", "４", "５", "６", "７", "８", "９"};
constexpr std::string_view kKanjiDigits[9] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
const char* const kKifNames[kKomaKindCount] = {"玉", "飛", "角", "金", "銀", "桂", "香", "歩"};
const char* const kKifNariNames[kKomaKindCount] = {"玉",   "龍",   "馬",   "金",
                                                   "成銀", "成桂", "成香", "と"};

// Two-kanji names first, so that "成銀" is not read as a promotion mark.
constexpr KomaName kReadNames[] = {
    {"成銀", GI, true}, {"成桂", KE, true}, {"成香", KY, true}, {"玉", OU, false},
    {"王", OU, false},  {"飛", HI, false},  {"龍", HI, true},   {"竜", HI, true},
    {"角", KA, false},  {"馬", KA, true},   {"金", KI, false},  {"銀", GI, false},
    {"全", GI, true},   {"桂", KE, false},  {"圭", KE, true},   {"香", KY, false},
    {"杏", KY, true},   {"歩", FU, false},  {"と", FU, true},
};

bool CanPromoteKind(KomaKind kind) { return kind != OU && kind != KI; }

std::string MoveText(const Sashite& te, bool markDecline) {
  std::string text;
  text.reserve(24);
  if (te.dou) {
    text += "同　";
  } else {
    text += kWideDigits[FileOf(te.to)];
    text += kKanjiDigits[RankOf(te.to)];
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

const char* FileKanji(int x) { return kWideDigits[x].data(); }
const char* RankKanji(int y) { return kKanjiDigits[y].data(); }

const char* KifKomaName(KomaKind kind, bool promoted) {
  return promoted && CanPromoteKind(kind) ? kKifNariNames[kind] : kKifNames[kind];
}

std::string KifMoveText(const Sashite& te) { return MoveText(te, false); }

std::string MarkedMoveText(const Sashite& te) {
  return (te.side == Sente ? "▲" : "△") + MoveText(te, true);
}

int EatDigit(Cursor* c, bool kanji) {
  if (c->Peek() >= '1' && c->Peek() <= '9') {
    const int d = c->Peek() - '1';
    c->Skip();
    return d;
  }
  int d = c->EatOneOf(kWideDigits);
  if (d < 0 && kanji) d = c->EatOneOf(kKanjiDigits);
  return d;
}

const KomaName* EatKomaName(Cursor* c) {
  for (const KomaName& name : kReadNames) {
    if (c->Eat(name.text)) return &name;
  }
  return nullptr;
}
