#include "kifu/move_text.h"

#include <algorithm>

#include "kifu/csa.h"
#include "kifu/ki2.h"
#include "kifu/lines.h"
#include "kifu/notation.h"
#include "kifu/usi.h"

namespace {

TypedMove Failed(MoveTextError error) {
  TypedMove move;
  move.error = error;
  return move;
}

// A move of the piece on `from`: an unsaid promotion means the only choice where there is one,
// and the board's refusal, if any, is kept.
TypedMove BoardMove(const SgBan& ban, SquareIndex from, SquareIndex to, Promotion said) {
  TypedMove move;
  move.from = from;
  move.to = to;
  if (const Koma* koma = ban.KomaAt(from)) {
    move.kind = koma->Kind();
    move.promoted = koma->IsPromoted();
  }
  const MoveCheck check = ban.CheckMove(from, to);
  move.promotion = said;
  if (said == Promotion::Unsaid && check != MoveCheck::PromotionOptional) {
    move.promotion = check == MoveCheck::PromotionForced ? Promotion::Promote : Promotion::Decline;
  }
  move.refusal = CheckBanMove(ban, from, to, move.promotion == Promotion::Promote);
  if (move.refusal != Refusal::None) move.error = MoveTextError::Refused;
  return move;
}

TypedMove DropMove(const SgBan& ban, KomaKind kind, SquareIndex to) {
  TypedMove move;
  move.to = to;
  move.kind = kind;
  move.refusal = CheckBanDrop(ban, kind, to);
  if (move.refusal != Refusal::None) move.error = MoveTextError::Refused;
  return move;
}

// USI: "7g7f", "8h2b+", "P*5e" (a king drop, which USI cannot write, is this board's to allow).
bool ReadUsiText(const SgBan& ban, const std::string& t, TypedMove* move) {
  SquareIndex from, to;
  if (t.size() == 4 && t[1] == '*') {
    const char* letter = std::find(kUsiLetters, kUsiLetters + kKomaKindCount, t[0]);
    if (letter == kUsiLetters + kKomaKindCount || !UsiSquare(t, 2, &to)) return false;
    *move = DropMove(ban, static_cast<KomaKind>(letter - kUsiLetters), to);
    return true;
  }
  const bool promote = t.size() == 5 && t[4] == '+';
  if ((t.size() != 4 && !promote) || !UsiSquare(t, 0, &from) || !UsiSquare(t, 2, &to)) return false;
  *move = BoardMove(ban, from, to, promote ? Promotion::Promote : Promotion::Decline);
  return true;
}

// CSA: "7776FU", with or without the mover's sign, the piece named as it stands after the move.
bool ReadCsaText(const SgBan& ban, std::string t, TypedMove* move) {
  const char sign = !t.empty() && (t[0] == '+' || t[0] == '-') ? t[0] : '\0';
  if (sign != '\0') t.erase(0, 1);
  KomaKind kind;
  bool named;
  int ff, fr, tf, tr;
  if (t.size() != 6 || !CsaKind(t.substr(4), &kind, &named) || !CsaSquare(t, 2, &tf, &tr))
    return false;
  if (sign != '\0' && (sign == '+') != (ban.Turn() == Sente)) {
    *move = Failed(MoveTextError::OtherSide);
    return true;
  }
  const SquareIndex to = MakeSquare(tf, tr);
  if (t.compare(0, 2, "00") == 0) {
    *move = named ? Failed(MoveTextError::NoPiece) : DropMove(ban, kind, to);
    return true;
  }
  if (!CsaSquare(t, 0, &ff, &fr)) return false;
  const SquareIndex from = MakeSquare(ff, fr);
  const Koma* koma = ban.KomaAt(from);
  if (koma != nullptr && (koma->Kind() != kind || (koma->IsPromoted() && !named))) {
    *move = Failed(MoveTextError::NoPiece);
    return true;
  }
  const bool promote = koma != nullptr && named && !koma->IsPromoted();
  *move = BoardMove(ban, from, to, promote ? Promotion::Promote : Promotion::Decline);
  return true;
}

// What Japanese notation says of one move, before the position decides which piece it is.
struct Japanese {
  SquareIndex to;
  const KomaName* name = nullptr;
  Ki2Words words;
  bool drop = false;
  Promotion said = Promotion::Unsaid;
  SquareIndex from = kInHand;  // given as KIF gives it, "(77)"
};

bool EatOrigin(Cursor* c, SquareIndex* from) {
  if (!c->Eat("(") && !c->Eat("（")) return true;
  const int file = EatDigit(c, false);
  const int rank = file < 0 ? -1 : EatDigit(c, false);
  if (rank < 0 || (!c->Eat(")") && !c->Eat("）"))) return false;
  *from = MakeSquare(file, rank);
  return true;
}

// The square, the piece, KI2's words, 打, 成 or 不成, and KIF's origin, in that order.
MoveTextError ReadJapanese(const SgBan& ban, std::string_view text, SquareIndex lastTo,
                           Japanese* j) {
  Cursor c(text);
  Side marked;
  if (EatKi2Mark(&c, &marked) && marked != ban.Turn()) return MoveTextError::OtherSide;
  c.SkipBlanks();
  if (c.Eat("同")) {
    if (lastTo == kInHand) return MoveTextError::NoPrevious;
    j->to = lastTo;
  } else {
    const int file = EatDigit(&c, false);
    const int rank = file < 0 ? -1 : EatDigit(&c, true);
    if (rank < 0) return MoveTextError::Unreadable;
    j->to = MakeSquare(file, rank);
  }
  c.SkipBlanks();
  j->name = EatKomaName(&c);
  if (j->name == nullptr) return MoveTextError::Unreadable;
  j->words = EatKi2Words(&c);
  j->drop = c.Eat("打");
  if (!j->drop && (c.Eat("不成") || c.Eat("生"))) {
    j->said = Promotion::Decline;
  } else if (!j->drop && c.Eat("成")) {
    j->said = Promotion::Promote;
  }
  if (!EatOrigin(&c, &j->from)) return MoveTextError::Unreadable;
  c.SkipBlanks();
  return c.AtEnd() ? MoveTextError::None : MoveTextError::Unreadable;
}

bool SaysNoWords(Ki2Words words) {
  return words.lateral == Ki2Words::Lateral::None && words.motion == Ki2Words::Motion::None;
}

// Each candidate as KI2 names it among the others, or with its origin where no words do.
std::vector<std::string> Choices(const std::vector<SquareIndex>& candidates, SquareIndex to,
                                 Side side, const KomaName& name) {
  const std::string base = std::string(FileKanji(FileOf(to))) + RankKanji(RankOf(to)) +
                           KifKomaName(name.kind, name.promoted);
  const bool dragonOrHorse = name.promoted && (name.kind == HI || name.kind == KA);
  std::vector<std::string> choices;
  for (SquareIndex from : candidates) {
    Ki2Words words;
    if (ChooseKi2Words(candidates, from, to, side, dragonOrHorse, &words)) {
      choices.push_back(base + Ki2WordsText(words));
    } else {
      choices.push_back(base + "(" + std::to_string(FileOf(from) + 1) +
                        std::to_string(RankOf(from) + 1) + ")");
    }
  }
  return choices;
}

// Which piece the notation names: KI2's way, a drop where no piece on the board could go and
// nothing says otherwise.
TypedMove Resolve(const SgBan& ban, const Japanese& j) {
  const KomaName& name = *j.name;
  const bool plain = SaysNoWords(j.words) && j.said == Promotion::Unsaid;
  const std::vector<SquareIndex> candidates = Ki2Candidates(ban, name.kind, name.promoted, j.to);
  const bool inHand =
      ban.MochiIndexOfKind(name.kind) < static_cast<int>(ban.Mochi(ban.Turn())->size());
  if (j.drop || (candidates.empty() && plain && !name.promoted && inHand)) {
    return name.promoted ? Failed(MoveTextError::NoPiece) : DropMove(ban, name.kind, j.to);
  }
  if (!candidates.empty() && ban.IsTurnKoma(j.to))
    return BoardMove(ban, candidates[0], j.to, j.said);
  const SquareIndex from = Ki2Resolve(candidates, j.to, ban.Turn(), j.words);
  if (from != kInHand) return BoardMove(ban, from, j.to, j.said);
  TypedMove move = Failed(MoveTextError::NoPiece);
  move.to = j.to;
  move.kind = name.kind;
  move.promoted = name.promoted;
  // Several are left when the words keep more than one of them, none when they keep none.
  const auto kept = std::count_if(candidates.begin(), candidates.end(), [&](SquareIndex c) {
    return Ki2Resolve({c}, j.to, ban.Turn(), j.words) == c;
  });
  if (kept > 1) {
    move.error = MoveTextError::Ambiguous;
    move.choices = Choices(candidates, j.to, ban.Turn(), name);
  }
  return move;
}

TypedMove ReadJapaneseText(const SgBan& ban, std::string_view text, SquareIndex lastTo) {
  Japanese j;
  const MoveTextError error = ReadJapanese(ban, text, lastTo, &j);
  if (error != MoveTextError::None) return Failed(error);
  if (j.from == kInHand) return Resolve(ban, j);
  const Koma* koma = ban.KomaAt(j.from);
  if (koma != nullptr && (koma->Kind() != j.name->kind || koma->IsPromoted() != j.name->promoted))
    return Failed(MoveTextError::NoPiece);
  return BoardMove(ban, j.from, j.to, j.said);
}

}  // namespace

TypedMove ReadMoveText(const SgBan& ban, std::string_view text, SquareIndex lastTo) {
  const std::string t(Trim(text));
  if (t.empty()) return Failed(MoveTextError::Unreadable);
  TypedMove move;
  if (ReadCsaText(ban, t, &move) || ReadUsiText(ban, t, &move)) return move;
  return ReadJapaneseText(ban, t, lastTo);
}
