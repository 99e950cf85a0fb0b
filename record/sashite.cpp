#include "record/sashite.h"

namespace {

Sashite Describe(const SgBan& ban, SquareIndex from, SquareIndex to, bool promote, KomaKind kind,
                 SquareIndex lastTo, bool checkedByTheMove) {
  Sashite te;
  te.side = ban.Turn();
  te.from = from;
  te.to = to;
  te.kind = kind;
  te.promote = promote;
  te.dou = to == lastTo;
  const Koma* target = ban.KomaAt(to);
  te.capturesKing = target != nullptr && target->Kind() == OU && from != kInHand;
  if (from == kInHand) return te;
  const Koma* koma = ban.KomaAt(from);
  te.known = koma != nullptr;
  if (koma == nullptr) return te;
  te.kind = koma->Kind();
  te.promoted = koma->IsPromoted();
  if (checkedByTheMove) {
    te.couldPromote = ban.IsPromotionMove(from, to);
    return te;
  }
  const MoveCheck check = ban.CheckMove(from, to);
  te.couldPromote = check == MoveCheck::PromotionOptional || check == MoveCheck::PromotionForced;
  return te;
}

}  // namespace

Sashite MakeSashite(const SgBan& ban, SquareIndex from, SquareIndex to, bool promote, KomaKind kind,
                    SquareIndex lastTo) {
  return Describe(ban, from, to, promote, kind, lastTo, false);
}

Sashite MakeSashiteToPlay(const SgBan& ban, SquareIndex from, SquareIndex to, bool promote,
                          KomaKind kind, SquareIndex lastTo) {
  return Describe(ban, from, to, promote, kind, lastTo, true);
}

bool ApplySashite(SgBan* ban, const Sashite& te) {
  if (te.IsDrop()) return ban->Drop(ban->MochiIndexOfKind(te.kind), te.to);
  return ban->Move(te.from, te.to, te.promote);
}
