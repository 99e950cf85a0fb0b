// Mouse input on the board and the two piece stands: two clicks make a move or a drop.

#include <iterator>
#include <string>

#include "ui/sg_draw.h"
#include "ui/sg_flags.h"
#include "ui/sg_lang.h"
#include "ui/sg_main.h"
#include "ui/sg_names.h"

namespace {

bool OnBoard(int x, int y) { return x >= 0 && x <= 8 && y >= 0 && y <= 8; }

}  // namespace

void TSgMainForm::BanMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
  MouseInUse();
  const int file = BanXToFile(x);
  const int rank = BanYToRank(y);
  if (OnBoard(file, rank)) sgFlags.SetCursorSquare(MakeSquare(file, rank));
  // Other buttons are left to the context menu.
  if (button == mbLeft) ClickBan(file, rank);
}

// What a left click on the square does; a square off the board is ignored but for the status.
void TSgMainForm::ClickBan(int file, int rank) {
  ShowStatus("");
  if (!MayMove()) return;
  if (sgFlags.BanSelected() == 1) {
    MoveSelected(file, rank);
  } else if (sgFlags.DaiSelected() != 0) {
    DropSelected(file, rank);
  } else {
    SelectBan(file, rank);
  }
}

// The stands take any button.
void TSgMainForm::Dai0MouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
  MouseInUse();
  ClickDai(sgFlags.BottomSide(), Dai0YToIndex(x, y));
}

void TSgMainForm::Dai1MouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
  MouseInUse();
  ClickDai(OtherSide(sgFlags.BottomSide()), Dai1YToIndex(x, y));
}

// A click on a position of the side's stand picks the piece there up, on the mover's stand.
bool TSgMainForm::ClickDai(Side side, int index) {
  if (sgBan.Turn() != side || !MayMove() || !sgBan.HasMochiIndex(index)) return false;
  sgFlags.SetDaiCursor(side, index);
  sgFlags.SelectDaiIndex(index);
  Redraw();
  return true;
}

bool TSgMainForm::SelectBan(int x, int y) {
  if (!OnBoard(x, y)) return false;
  const SquareIndex square = MakeSquare(x, y);
  if (sgBan.KomaAt(square) == nullptr) return false;
  if (!sgBan.IsTurnKoma(square)) return false;
  sgFlags.SelectBanSquare(square);
  Redraw();
  return true;
}

bool TSgMainForm::AskPromotion(SquareIndex from) {
  const Koma* koma = sgBan.KomaAt(from);
  const std::string name = PieceName(koma->Kind(), koma->IsPromoted());
  return Application->MessageBox(Arg(Tr("SgMain", "%1は成りますか？"), name),
                                 Tr("SgMain", "成/不成の選択"), MB_YESNO | MB_DEFBUTTON1) == IDYES;
}

bool TSgMainForm::MoveSelected(int x, int y) {
  if (!OnBoard(x, y)) return false;
  if (sgFlags.BanSelected() != 1) return false;
  const SquareIndex from = sgFlags.SelectedSquare();
  const SquareIndex to = MakeSquare(x, y);
  switch (sgBan.CheckMove(from, to)) {
    case MoveCheck::Illegal: {
      const Koma* mover = sgBan.KomaAt(from);
      const Koma* target = sgBan.KomaAt(to);
      // Clicking another piece of one's own (or the selected one) moves the selection there.
      if (mover == nullptr || target == nullptr || target->Owner() != mover->Owner()) {
        return false;
      }
      sgFlags.SelectBanSquare(to);
      Redraw();
      return true;
    }
    case MoveCheck::NoPromotion:
      PlayMove(from, to, false);
      break;
    case MoveCheck::PromotionOptional: {
      const bool promote = AskPromotion(from);
      // The clocks ran while the question was open: a flag may have fallen.
      sgFlags.ClearBanSelected();
      if (!MayMove()) return false;
      PlayMove(from, to, promote);
      break;
    }
    case MoveCheck::PromotionForced:
      PlayMove(from, to, true);
      break;
  }
  Moved();
  sgFlags.ClearBanSelected();
  Redraw();
  return true;
}

bool TSgMainForm::DropSelected(int x, int y) {
  if (!OnBoard(x, y)) return false;
  if (sgFlags.DaiSelected() != 1) return false;
  const SquareIndex to = MakeSquare(x, y);
  const int index = sgFlags.DaiIndex();
  const MochiKoma& hand = *sgBan.Mochi(sgBan.Turn());
  if (sgBan.HasMochiIndex(index) &&
      PlayMove(kInHand, to, false, (*std::next(hand.begin(), index))->Kind())) {
    Moved();
    sgFlags.ClearDaiSelected();
    Redraw();
    return true;
  }
  const Koma* target = sgBan.KomaAt(to);
  if (target == nullptr || target->Owner() != sgBan.Turn()) return false;
  sgFlags.SelectBanSquare(to);
  Redraw();
  return true;
}
