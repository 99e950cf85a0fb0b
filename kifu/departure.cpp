#include "kifu/departure.h"

#include <vector>

#include "kifu/refusal.h"

const char* DepartureText(DepartureKind kind) {
  switch (kind) {
    case DepartureKind::None:
      return "";
    case DepartureKind::KingCaptured:
      return "a king captured";
    case DepartureKind::KingDropped:
      return "a king dropped";
    case DepartureKind::SecondPawn:
      return "a second unpromoted pawn on a file";
    case DepartureKind::OwnKingInCheck:
      return "a move that leaves or puts one's own king in check";
    case DepartureKind::PawnDropMate:
      return "a pawn drop that mates";
  }
  return "";
}

bool IsAttacked(const SgBan& ban, SquareIndex target, Side by) {
  for (const Koma* koma : ban.BanKoma(by)) {
    if (ban.CanReach(koma, target)) return true;
  }
  return false;
}

namespace {

bool IsKingAttacked(const SgBan& ban, Side side) {
  for (const Koma* koma : ban.BanKoma(side)) {
    if (koma->Kind() == OU && IsAttacked(ban, koma->Square(), OtherSide(side))) return true;
  }
  return false;
}

bool HasOtherPawnOnFile(const SgBan& ban, const Sashite& te) {
  for (const Koma* koma : ban.BanKoma(te.side)) {
    if (koma->Kind() == FU && !koma->IsPromoted() && koma->Square() != te.to &&
        FileOf(koma->Square()) == FileOf(te.to))
      return true;
  }
  return false;
}

// Whether the side to move has a board move after which its king is not attacked. A block by a
// drop is never an answer to a pawn's check, which comes from the next square.
bool HasEscape(SgBan* ban) {
  const Side side = ban->Turn();
  std::vector<SquareIndex> origins;
  for (const Koma* koma : ban->BanKoma(side)) origins.push_back(koma->Square());
  for (SquareIndex from : origins) {
    for (int code = 0; code < kSquareCount; ++code) {
      const SquareIndex to(code);
      const MoveCheck check = ban->CheckMove(from, to);
      if (check == MoveCheck::Illegal) continue;
      if (!ban->Move(from, to, check == MoveCheck::PromotionForced)) continue;
      const bool safe = !IsKingAttacked(*ban, side);
      ban->Undo();
      if (safe) return true;
    }
  }
  return false;
}

bool IsPawnDropMate(SgBan* ban, const Sashite& te) {
  const Side defender = OtherSide(te.side);
  const Koma* front =
      ban->KomaAt(MakeSquare(FileOf(te.to), RankOf(te.to) + (te.side == Sente ? -1 : 1)));
  if (front == nullptr || front->Kind() != OU || front->Owner() != defender) return false;
  return !HasEscape(ban);
}

}  // namespace

DepartureKind KingDeparture(const Sashite& te) {
  if (te.capturesKing) return DepartureKind::KingCaptured;
  if (te.IsDrop() && te.kind == OU) return DepartureKind::KingDropped;
  return DepartureKind::None;
}

DepartureKind FindDeparture(SgBan* ban, const Sashite& te) {
  const DepartureKind king = KingDeparture(te);
  if (king != DepartureKind::None) return king;
  const bool pawnDrop = te.IsDrop() && te.kind == FU;
  if (pawnDrop && HasOtherPawnOnFile(*ban, te)) return DepartureKind::SecondPawn;
  if (IsKingAttacked(*ban, te.side)) return DepartureKind::OwnKingInCheck;
  if (pawnDrop && IsPawnDropMate(ban, te)) return DepartureKind::PawnDropMate;
  return DepartureKind::None;
}
