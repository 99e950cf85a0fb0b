// Keyboard play: the board and the two stands take the focus in turn, arrows move a cursor over
// the squares or the pieces in hand, and Enter or Space does what a left click there does.

#include <algorithm>
#include <string>

#include "ui/sg_flags.h"
#include "ui/sg_main.h"

namespace {

int Clamp(int v, int low, int high) { return std::max(low, std::min(v, high)); }

}  // namespace

// Tab goes from the board to Sente's stand, then Gote's, then the move list while it is shown,
// whichever side the board is turned to: the stands are reached by whose they are, not where.
void TSgMainForm::OrderTabs() {
  const bool senteRight = sgFlags.BottomSide() == Sente;
  SetTabOrder({Ban, senteRight ? Dai0 : Dai1, senteRight ? Dai1 : Dai0, KifuList});
}

// The cursor shows in the box with the focus, once the keys are in use.
bool TSgMainForm::ShowsCursor(const TPaintBox* box) const {
  return sgFlags.KeysInUse() && box->Focused();
}

// The position of the side's stand the cursor is on, kept within its hand.
int TSgMainForm::DaiCursor(Side side) const {
  const int size = static_cast<int>(sgBan.Mochi(side)->size());
  return Clamp(sgFlags.DaiCursor(side), 0, std::max(size - 1, 0));
}

void TSgMainForm::KeysInUse() {
  if (sgFlags.KeysInUse()) return;
  sgFlags.SetKeysInUse(true);
  DrawBoxes();
}

// A click hides the cursor again, as it was never shown to the mouse.
void TSgMainForm::MouseInUse() {
  if (!sgFlags.KeysInUse()) return;
  sgFlags.SetKeysInUse(false);
  DrawBoxes();
}

// Assistive technology follows the cursor as the focus, keys in use or not.
void TSgMainForm::BoxEnter(TObject*, bool byKey) {
  if (byKey) sgFlags.SetKeysInUse(true);
  if (sgFlags.KeysInUse()) DrawBoxes();
  TellAccess();
}

void TSgMainForm::BoxExit(TObject*, bool) {
  if (sgFlags.KeysInUse()) DrawBoxes();
  TellAccess();
}

void TSgMainForm::CancelSelection() {
  sgFlags.ClearBanSelected();
  sgFlags.ClearDaiSelected();
  DrawBoxes();
}

// Arrows go by square as the board is drawn: file １ on the right and rank 一 at the top, or,
// turned round, the other way. A digit starts a typed move with it.
void TSgMainForm::BanKeyDown(TObject*, int& key, TShiftState) {
  const SquareIndex at = sgFlags.CursorSquare();
  const int way = sgFlags.Flipped() ? -1 : 1;
  int file = FileOf(at), rank = RankOf(at);
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      file = Clamp(file + way * ((key == VK_LEFT) - (key == VK_RIGHT)), 0, 8);
      rank = Clamp(rank + way * ((key == VK_DOWN) - (key == VK_UP)), 0, 8);
      sgFlags.SetCursorSquare(MakeSquare(file, rank));
      sgFlags.SetKeysInUse(true);
      DrawBoxes();
      break;
    case VK_RETURN:
    case VK_SPACE:
      KeysInUse();
      ClickBan(file, rank);
      break;
    case VK_ESCAPE:
      sgFlags.SetKeysInUse(true);
      CancelSelection();
      break;
    // The arrows are the cursor's; the record's start and end are a key away all the same.
    case VK_HOME:
      StepTo(0);
      break;
    case VK_END:
      StepTo(game.Steps().size());
      break;
    default:
      if (key < '1' || key > '9') return;
      KeysInUse();
      EnterMove(std::string(1, static_cast<char>(key)));
  }
  key = 0;
}

// The right stand holds the hand of the side drawn at the bottom.
void TSgMainForm::Dai0KeyDown(TObject*, int& key, TShiftState) {
  DaiKeyDown(sgFlags.BottomSide(), &key);
}

void TSgMainForm::Dai1KeyDown(TObject*, int& key, TShiftState) {
  DaiKeyDown(OtherSide(sgFlags.BottomSide()), &key);
}

// The right stand fills from the top and the left one from the bottom, so Down is the next
// piece on one and the one before on the other. A piece picked up gives the board the focus,
// where the next Enter drops it.
void TSgMainForm::DaiKeyDown(Side side, int* key) {
  switch (*key) {
    case VK_UP:
    case VK_DOWN: {
      const int step = (*key == VK_DOWN) == (side == sgFlags.BottomSide()) ? 1 : -1;
      sgFlags.SetDaiCursor(side, DaiCursor(side) + step);
      sgFlags.SetDaiCursor(side, DaiCursor(side));
      sgFlags.SetKeysInUse(true);
      DrawBoxes();
      break;
    }
    case VK_RETURN:
    case VK_SPACE:
      KeysInUse();
      if (ClickDai(side, DaiCursor(side))) Ban->SetFocus();
      break;
    case VK_ESCAPE:
      sgFlags.SetKeysInUse(true);
      CancelSelection();
      break;
    default:
      return;
  }
  *key = 0;
}
