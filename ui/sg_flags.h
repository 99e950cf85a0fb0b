#pragma once

#include <cstdint>
#include <memory>

#include "rules/square.h"
#include "tk/controls.h"
#include "tk/graphics.h"

// What the window keeps between events apart from the game: the off-screen bitmap every redraw
// paints into, and the selection (a board square or a position in the mover's hand). It knows
// nothing of the board: whoever selects guarantees what the selection names.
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

 private:
  std::unique_ptr<TBitmap> bitmap;
  std::uint8_t banSelected = 0;
  SquareIndex selectedSquare;
  std::uint8_t daiSelected = 0;
  std::int32_t daiIndex = 0;
  bool flipped = false;
  bool marksLastMove = false;
};

constexpr int kBitmapWidth = 352;
constexpr int kBitmapHeight = 362;

extern SgFlags sgFlags;

// The one writer of the status bar.
void ShowStatusText(TStatusBar* bar, const char* text);
