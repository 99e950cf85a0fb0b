#pragma once

#include <cstdint>
#include <memory>

#include "rules/square.h"
#include "tk/controls.h"
#include "tk/graphics.h"

// What the window keeps between events apart from the game: the off-screen bitmap every redraw
// paints into, the selection (a board square or a position in the mover's hand) and the
// keyboard's cursor (a board square and a position in each stand, shown only once the keys are
// in use, so the picture of mouse play stays as designed). It knows nothing of the board:
// whoever selects guarantees what the selection names.
// ５五, where the cursor starts.
constexpr SquareIndex kCentre = MakeSquare(4, 4);

class SgFlags {
 public:
  SgFlags();
  virtual ~SgFlags();
  SgFlags(const SgFlags&) = delete;
  SgFlags& operator=(const SgFlags&) = delete;

  TBitmap* Bitmap() const { return bitmap.get(); }
  std::uint8_t BanSelected() const { return banSelected; }
  SquareIndex SelectedSquare() const { return selectedSquare; }
  std::uint8_t DaiSelected() const { return daiSelected; }
  int DaiIndex() const { return daiIndex; }

  // How the board is seen: turned round (Gote at the bottom), and whether the last move's
  // square is marked. Both off in the designed picture.
  bool Flipped() const { return flipped; }
  void SetFlipped(bool on) { flipped = on; }
  bool MarksLastMove() const { return marksLastMove; }
  void SetMarksLastMove(bool on) { marksLastMove = on; }
  // The side whose camp is drawn at the bottom, with its stand at the right, upright.
  Side BottomSide() const { return flipped ? Gote : Sente; }

  void SelectBanSquare(SquareIndex square);
  void SelectDaiIndex(int index);
  void ClearBanSelected() { banSelected = 0; }
  void ClearDaiSelected() { daiSelected = 0; }

  SquareIndex CursorSquare() const { return cursorSquare; }
  void SetCursorSquare(SquareIndex square) { cursorSquare = square; }
  int DaiCursor(Side side) const { return daiCursor[side == Sente ? 0 : 1]; }
  void SetDaiCursor(Side side, int index) { daiCursor[side == Sente ? 0 : 1] = index; }
  bool KeysInUse() const { return keysInUse; }
  void SetKeysInUse(bool on) { keysInUse = on; }
  // The cursor back on ５五 and at each stand's first piece, hidden.
  void ResetCursor();

 private:
  std::unique_ptr<TBitmap> bitmap;
  std::uint8_t banSelected = 0;
  SquareIndex selectedSquare;
  std::uint8_t daiSelected = 0;
  std::int32_t daiIndex = 0;
  bool flipped = false;
  bool marksLastMove = false;
  SquareIndex cursorSquare = kCentre;
  std::int32_t daiCursor[2] = {0, 0};
  bool keysInUse = false;
};

constexpr int kBitmapWidth = 352;
constexpr int kBitmapHeight = 362;

extern SgFlags sgFlags;

// The one writer of the status bar.
void ShowStatusText(TStatusBar* bar, const char* text);
