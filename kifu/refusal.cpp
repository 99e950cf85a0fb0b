#include "kifu/refusal.h"

#include <iterator>

const char* RefusalText(Refusal refusal) {
  switch (refusal) {
    case Refusal::None:
      return "";
    case Refusal::OutOfRange:
      return "a number out of range";
    case Refusal::NoTurnKoma:
      return "no piece of the side to move on the origin";
    case Refusal::NotItsMovement:
      return "not that piece's movement";
    case Refusal::OwnKomaOnTarget:
      return "own piece on the destination";
    case Refusal::PathBlocked:
      return "path blocked";
    case Refusal::PromotionImpossible:
      return "promotion asked where none is possible";
    case Refusal::PromotionNotAsked:
      return "promotion forced but not asked";
    case Refusal::DropNotInHand:
      return "a drop of a kind not in hand";
    case Refusal::DropOccupied:
      return "a drop on an occupied square";
    case Refusal::DropDeadSquare:
      return "a drop where the piece could never move";
    case Refusal::KnightEdgeFile:
      return "on this board an unpromoted knight may not stand on file 1 or 9";
  }
  return "";
}

namespace {

// Whether the piece may not stand unpromoted on `to` only because of the file: the knight on
// this board's edge files, where a piece of the same kind may stand on the same rank elsewhere.
bool IsEdgeFileRule(const Koma& koma, SquareIndex to) {
  return !koma.CanStayUnpromoted(to) && koma.CanStayUnpromoted(MakeSquare(4, RankOf(to)));
}

}  // namespace

Refusal CheckBanMove(const SgBan& ban, SquareIndex from, SquareIndex to, bool promote) {
  if (!IsBoardSquare(from) || !IsBoardSquare(to)) return Refusal::OutOfRange;
  const Koma* koma = ban.KomaAt(from);
  if (!ban.IsTurnKoma(koma)) return Refusal::NoTurnKoma;
  const Koma* target = ban.KomaAt(to);
  if (target != nullptr && target->Owner() == koma->Owner()) return Refusal::OwnKomaOnTarget;
  if (!koma->CanMoveTo(to)) return Refusal::NotItsMovement;
  if (!ban.CanReach(koma, to)) return Refusal::PathBlocked;
  switch (ban.CheckMove(from, to)) {
    case MoveCheck::NoPromotion:
      return promote ? Refusal::PromotionImpossible : Refusal::None;
    case MoveCheck::PromotionForced:
      if (promote) return Refusal::None;
      return IsEdgeFileRule(*koma, to) ? Refusal::KnightEdgeFile : Refusal::PromotionNotAsked;
    default:
      return Refusal::None;
  }
}

Refusal CheckBanDrop(const SgBan& ban, KomaKind kind, SquareIndex to) {
  if (!IsBoardSquare(to) || kind >= kKomaKindCount) return Refusal::OutOfRange;
  const MochiKoma& hand = *ban.Mochi(ban.Turn());
  const int index = ban.MochiIndexOfKind(kind);
  if (index >= static_cast<int>(hand.size())) return Refusal::DropNotInHand;
  if (ban.IsOccupied(to)) return Refusal::DropOccupied;
  const Koma* koma = *std::next(hand.begin(), index);
  if (koma->CanStayUnpromoted(to)) return Refusal::None;
  return IsEdgeFileRule(*koma, to) ? Refusal::KnightEdgeFile : Refusal::DropDeadSquare;
}
