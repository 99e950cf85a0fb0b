#include "koma.h"

#include <cstdlib>

const char* const kKomaNames[kKomaKindCount] = {"玉", "飛", "角", "金", "銀", "桂", "香", "歩"};
const char* const kNariKomaNames[kKomaKindCount] = {"", "龍", "馬", "", "銀", "桂", "香", "と"};
const char* const kKomaCodes[kKomaKindCount] = {"OU", "HI", "KA", "KI", "GI", "KE", "KY", "FU"};

bool Koma::CanStayUnpromoted(SquareIndex) const { return true; }

bool Koma::HasNariMark() const { return false; }

bool KomaOU::CanMoveTo(SquareIndex to) const { return IsKingStep(to); }

bool KomaKI::CanMoveTo(SquareIndex to) const { return IsGoldStep(to); }

bool KomaGI::CanMoveTo(SquareIndex to) const {
  if (IsPromoted()) return IsGoldStep(to);
  if (!IsKingStep(to)) return false;
  const int dx = FileOf(to) - FileOf(Square());
  const int dy = RankOf(to) - RankOf(Square());
  if (dy == 0) return false;              // no sideways step
  return !(dx == 0 && dy == -Forward());  // no straight step back
}

bool KomaKE::CanMoveTo(SquareIndex to) const {
  if (IsPromoted()) return IsGoldStep(to);
  const int dx = FileOf(to) - FileOf(Square());
  const int dy = RankOf(to) - RankOf(Square());
  return std::abs(dx) == 1 && dy == 2 * Forward();
}

// The knight alone may not stand unpromoted on the two edge files, on top of the last two ranks.
bool KomaKE::CanStayUnpromoted(SquareIndex to) const {
  if (FileOf(to) == 0 || FileOf(to) == 8) return false;
  return RelativeRank(Owner(), to) >= 2;
}

bool KomaKY::CanMoveTo(SquareIndex to) const {
  if (IsPromoted()) return IsGoldStep(to);
  if (FileOf(to) != FileOf(Square())) return false;
  const int dy = RankOf(to) - RankOf(Square());
  return Owner() == Sente ? dy < 0 : dy > 0;
}

bool KomaFU::CanMoveTo(SquareIndex to) const {
  if (IsPromoted()) return IsGoldStep(to);
  return FileOf(to) == FileOf(Square()) && RankOf(to) - RankOf(Square()) == Forward();
}

bool KomaHI::CanMoveTo(SquareIndex to) const {
  if (IsPromoted() && IsKingStep(to)) return true;
  return FileOf(to) == FileOf(Square()) || RankOf(to) == RankOf(Square());
}

bool KomaKA::CanMoveTo(SquareIndex to) const {
  if (IsPromoted() && IsKingStep(to)) return true;
  const int dx = FileOf(to) - FileOf(Square());
  const int dy = RankOf(to) - RankOf(Square());
  return dx == dy || dx == -dy;
}

Koma* NewKoma(KomaKind kind, SquareIndex square, Side owner) {
  switch (kind) {
    case OU:
      return new KomaOU(square, owner);
    case HI:
      return new KomaHI(square, owner);
    case KA:
      return new KomaKA(square, owner);
    case KI:
      return new KomaKI(square, owner);
    case GI:
      return new KomaGI(square, owner);
    case KE:
      return new KomaKE(square, owner);
    case KY:
      return new KomaKY(square, owner);
    case FU:
      break;
  }
  return new KomaFU(square, owner);
}
