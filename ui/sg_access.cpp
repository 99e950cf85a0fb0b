#include "ui/sg_access.h"

#include <algorithm>

#include "ui/sg_draw.h"
#include "ui/sg_flags.h"
#include "ui/sg_lang.h"
#include "ui/sg_names.h"

namespace {

constexpr const char* kBoard = TrMark("SgAccess", "盤");
constexpr const char* kEmpty = TrMark("SgAccess", "空き");
constexpr const char* kNothing = TrMark("SgAccess", "なし");
constexpr const char* kHand = TrMark("SgAccess", "%1の持駒: %2");

SquareIndex SquareOf(int index) { return SquareAt(index / 9, index % 9); }

}  // namespace

std::string BanAccess::Name() const { return Tr("SgAccess", kBoard); }

std::string BanAccess::ItemName(int index) const {
  const SquareIndex square = SquareOf(index);
  const Koma* koma = ban.KomaAt(square);
  if (koma == nullptr) return SquareName(square) + " " + Tr("SgAccess", kEmpty);
  return SquareName(square) + " " + SideName(koma->Owner()) + " " +
         PieceName(koma->Kind(), koma->IsPromoted());
}

bool BanAccess::ItemSelected(int index) const {
  return sgFlags.BanSelected() == 1 && sgFlags.SelectedSquare() == SquareOf(index);
}

TRect BanAccess::ItemRect(int index) const { return BanSquareRect(SquareOf(index)); }

int BanAccess::Current() const {
  for (int i = 0; i < kSquareCount; ++i) {
    if (SquareOf(i) == sgFlags.CursorSquare()) return i;
  }
  return -1;
}

Side DaiAccess::HandSide() const {
  return right ? sgFlags.BottomSide() : OtherSide(sgFlags.BottomSide());
}

// The kinds in hand, in the order the stand draws them.
KomaKind DaiAccess::KindOf(int item) const {
  for (int k = 0; k < kKomaKindCount; ++k) {
    if (FirstPosition(static_cast<KomaKind>(k)) < 0) continue;
    if (item-- == 0) return static_cast<KomaKind>(k);
  }
  return FU;
}

int DaiAccess::FirstPosition(KomaKind kind) const {
  int position = 0;
  for (const Koma* koma : *ban.Mochi(HandSide())) {
    if (koma->Kind() == kind) return position;
    ++position;
  }
  return -1;
}

int DaiAccess::Count() const {
  int kinds = 0;
  for (int k = 0; k < kKomaKindCount; ++k) kinds += FirstPosition(static_cast<KomaKind>(k)) >= 0;
  return kinds;
}

std::string DaiAccess::ItemName(int index) const {
  const KomaKind kind = KindOf(index);
  int count = 0;
  for (const Koma* koma : *ban.Mochi(HandSide())) count += koma->Kind() == kind;
  return PieceName(kind, false) + " " + std::to_string(count);
}

std::string DaiAccess::Name() const {
  std::string pieces;
  for (int i = 0; i < Count(); ++i) pieces += (i > 0 ? ", " : "") + ItemName(i);
  if (pieces.empty()) pieces = Tr("SgAccess", kNothing);
  return Arg(Arg(Tr("SgAccess", kHand), SideName(HandSide())), pieces);
}

bool DaiAccess::ItemSelected(int index) const {
  if (sgFlags.DaiSelected() != 1 || ban.Turn() != HandSide()) return false;
  const int position = sgFlags.DaiIndex();
  return position >= FirstPosition(KindOf(index)) &&
         (index + 1 == Count() || position < FirstPosition(KindOf(index + 1)));
}

TRect DaiAccess::ItemRect(int index) const {
  return DaiPieceRect(HandSide(), FirstPosition(KindOf(index)));
}

int DaiAccess::Current() const {
  const int position = sgFlags.DaiCursor(HandSide());
  int current = -1;
  for (int i = 0; i < Count() && FirstPosition(KindOf(i)) <= position; ++i) current = i;
  return Count() > 0 ? std::max(current, 0) : -1;
}

std::string PositionAnnouncement(const SgBan& ban, const std::string& move) {
  return move + " " + Tr("SgMain", TurnStatusText(ban));
}

std::string TurnAnnouncement(const SgBan& ban, const char* designed) {
  return Tr("SgAccess", designed) + " " + Tr("SgMain", TurnStatusText(ban));
}

const char* const kTakenBack = TrMark("SgAccess", "一手戻しました");
const char* const kNewGame = TrMark("SgAccess", "新しい対局です");
const char* const kLoadedNote = TrMark("SgAccess", "棋譜を読み込みました");
