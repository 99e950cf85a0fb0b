#include "ui/sg_flags.h"

SgFlags::SgFlags() : bitmap(std::make_unique<TBitmap>()) {
  bitmap->SetWidth(kBitmapWidth);
  bitmap->SetHeight(kBitmapHeight);
  TCanvas* canvas = bitmap->Canvas();
  canvas->Brush()->SetColor(clMenu);
  canvas->FillRect(Rect(0, 0, kBitmapWidth, kBitmapHeight));
}

SgFlags::~SgFlags() = default;

void SgFlags::SelectBanSquare(SquareIndex square) {
  banSelected = 1;
  selectedSquare = square;
  daiSelected = 0;
}

void SgFlags::SelectDaiIndex(int index) {
  daiSelected = 1;
  daiIndex = index;
  banSelected = 0;
}

void SgFlags::ResetCursor() {
  cursorSquare = kCentre;
  daiCursor[0] = daiCursor[1] = 0;
  keysInUse = false;
}

// Lives for the whole run; its bitmap needs no application object, so static initialisation
// may create it before the window exists.
SgFlags sgFlags;

void ShowStatusText(TStatusBar* bar, const char* text) {
  bar->SetSimpleText(text);
  bar->SetSimplePanel(true);
}
