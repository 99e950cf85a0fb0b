// Board moves, drops and undo: the only code that changes a position after set-up.

#include "sg_ban.h"

#include <algorithm>
#include <iterator>

namespace {

// Moves a piece's node to the back of another list: no allocation, and the walk stops at the
// piece.
void MoveNode(Koma* koma, std::list<Koma*>* from, std::list<Koma*>* to) {
  const auto it = std::find(from->begin(), from->end(), koma);
  if (it != from->end()) to->splice(to->end(), *from, it);
}

}  // namespace

MoveCheck SgBan::CheckTurnKomaMove(const Koma* koma, SquareIndex from, SquareIndex to) const {
  if (!IsBoardSquare(to)) return MoveCheck::Illegal;
  // Both refuse alike and change nothing; the mover's own piece on `to` is the cheaper test.
  const Koma* target = squares[to.Code()];
  if (target != nullptr && target->Owner() == koma->Owner()) return MoveCheck::Illegal;
  if (!CanReach(koma, to)) return MoveCheck::Illegal;
  if (!CanPromote(koma, from, to)) return MoveCheck::NoPromotion;
  return koma->CanStayUnpromoted(to) ? MoveCheck::PromotionOptional : MoveCheck::PromotionForced;
}

bool SgBan::IsPathClear(SquareIndex from, SquareIndex to) const {
  SquareIndex s = StepToward(from, to);
  // Along a file, rank or diagonal every step adds the same to the code; any other path bends.
  const int step = s.Code() - from.Code();
  const bool straight = IsOnOneLine(from, to);
  for (; s != to; s = straight ? SquareIndex(s.Code() + step) : StepToward(s, to)) {
    if (squares[s.Code()] != nullptr) return false;
  }
  return true;
}

bool SgBan::Move(SquareIndex from, SquareIndex to, bool promote) {
  const MoveCheck code = CheckMove(from, to);
  const bool allowed = code == MoveCheck::PromotionOptional ||
                       (code == MoveCheck::NoPromotion && !promote) ||
                       (code == MoveCheck::PromotionForced && promote);
  if (!allowed) return false;

  Koma* koma = squares[from.Code()];
  Koma* captured = squares[to.Code()];
  AddHistory(from, to, koma, promote, captured);
  squares[from.Code()] = nullptr;
  squares[to.Code()] = koma;
  koma->SetSquare(to);
  koma->Promote(promote);
  if (captured != nullptr) {
    const int mover = koma->Owner() == Sente ? 0 : 1;
    Capture(captured, &banKoma[1 - mover], &mochiKoma[mover]);
  }
  ++moveCount;
  return true;
}

// Made before the position changes: when the history cannot grow, the deque is left as it was
// and the move fails with the position untouched. The captured piece's flag is taken here,
// before the capture unpromotes it.
void SgBan::AddHistory(SquareIndex from, SquareIndex to, const Koma* koma, bool promote,
                       const Koma* captured) {
  if (!keepsHistory) return;
  history.emplace_back(from, to, koma->Number(), promote,
                       captured != nullptr ? captured->Number() : MoveKoma::kNoKoma,
                       captured != nullptr && captured->IsPromoted());
}

void SgBan::Capture(Koma* captured, KomaList* leaving, MochiKoma* joining) {
  MoveNode(captured, leaving, joining);
  captured->Unpromote();
  captured->SetSquare(kInHand);
  captured->SetOwner(captured->Owner() == Sente ? Gote : Sente);
}

bool SgBan::Drop(int index, SquareIndex to) {
  MochiKoma* hand = Mochi(Turn());
  if (index < 0 || index >= static_cast<int>(hand->size()) || !IsBoardSquare(to)) return false;
  const auto it = std::next(hand->begin(), index);
  Koma* koma = *it;
  if (squares[to.Code()] != nullptr || !koma->CanStayUnpromoted(to)) return false;

  AddHistory(kInHand, to, koma, false, nullptr);
  KomaList& ban = banKoma[Turn() == Sente ? 0 : 1];
  ban.splice(ban.end(), *hand, it);
  squares[to.Code()] = koma;
  koma->SetSquare(to);
  ++moveCount;
  return true;
}

bool SgBan::Undo() {
  if (history.empty()) return false;
  const MoveKoma rec = history.back();
  history.pop_back();
  const int mover = Turn() == Sente ? 1 : 0;
  const int other = 1 - mover;
  Koma* koma = MovedKoma(rec);
  if (rec.From() == kInHand) {
    UndoDrop(koma, &banKoma[mover], &mochiKoma[mover]);
  } else {
    if (rec.Promote()) koma->Unpromote();
    koma->SetSquare(rec.From());
    squares[rec.From().Code()] = koma;
  }
  Koma* captured = CapturedKoma(rec);
  UndoCapture(captured, rec.CapturedPromoted(), rec.To(), &mochiKoma[mover], &banKoma[other]);
  squares[rec.To().Code()] = captured;
  --moveCount;
  return true;
}

void SgBan::UndoDrop(Koma* koma, KomaList* ban, MochiKoma* hand) {
  if (koma == nullptr) return;
  MoveNode(koma, ban, hand);
  koma->SetSquare(kInHand);
}

void SgBan::UndoCapture(Koma* captured, bool wasPromoted, SquareIndex square, MochiKoma* hand,
                        KomaList* ban) {
  if (captured == nullptr) return;
  MoveNode(captured, hand, ban);
  captured->Promote(wasPromoted);
  captured->SetSquare(square);
  captured->SetOwner(captured->Owner() == Sente ? Gote : Sente);
}
