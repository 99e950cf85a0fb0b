#include "ui/sg_draw.h"

#include <cstdio>
#include <cstring>

#include "ui/sg_flags.h"
#include "ui/sg_lang.h"

const char kNariMark[] = "成";

namespace {

constexpr int kSquareSize = 32;
constexpr int kGridLeft = 20;
constexpr int kGridTop = 56;
constexpr int kHandPitch = 20;
constexpr int kUpsideDown = 1800;
constexpr int kKomaHeight = 14;
constexpr int kNariKomaHeight = 12;
constexpr int kDaiWidth = 32;
constexpr int kDaiHeight = 360;

TCanvas* BitmapCanvas() { return sgFlags.Bitmap()->Canvas(); }

// A piece of the bottom side stands upright; the other side's are turned round.
bool IsUpright(Side owner) { return owner == sgFlags.BottomSide(); }
int EscapementFor(Side owner) { return IsUpright(owner) ? 0 : kUpsideDown; }
// The column and row a square is drawn in, counted from the right and from the top.
int ColumnOf(SquareIndex s) { return sgFlags.Flipped() ? 8 - FileOf(s) : FileOf(s); }
int RowOf(SquareIndex s) { return sgFlags.Flipped() ? 8 - RankOf(s) : RankOf(s); }
int Turned(int index) { return sgFlags.Flipped() ? 8 - index : index; }

// The mark under the last move's piece: lighter than the board, so the piece stays readable.
constexpr TColor kLastMoveColor = 0x8CD8F4;

// Gives the canvas a new piece font; the canvas owns it and deletes the one it replaces.
void SetKomaFont(TCanvas* canvas, int escapement, int height) {
  LOGFONTA font;
  MakeKomaFont(&font, escapement);
  font.lfHeight = height;
  canvas->Font()->SetHandle(CreateFontIndirectA(&font));
}

// The square the last move went to, when it is to be marked; kInHand otherwise.
SquareIndex MarkedSquare(const SgBan& ban) {
  if (!sgFlags.MarksLastMove() || ban.History().empty()) return kInHand;
  return ban.History().back().To();
}

bool IsSelectedSquare(SquareIndex square) {
  return sgFlags.BanSelected() == 1 && sgFlags.SelectedSquare() == square;
}

// A promoted silver, knight or lance shows a small mark and its base name diagonally, the mark
// in the upper left as its owner sees it; every other piece one character near the middle.
void DrawKomaText(TCanvas* canvas, const Koma& koma, int cx, int cy) {
  const bool upright = IsUpright(koma.Owner());
  if (!koma.HasNariMark()) {
    const int offset = upright ? 8 : 24;
    canvas->TextOut(cx + offset, cy + offset, koma.Name());
    return;
  }
  const int markOffset = upright ? 4 : 28;
  canvas->TextOut(cx + markOffset, cy + markOffset, kNariMark);
  canvas->TextOut(cx + 16, cy + 16, koma.Name());
}

void DrawOneKoma(TCanvas* canvas, const Koma& koma, SquareIndex square, int cx, int cy) {
  canvas->Font()->SetColor(IsSelectedSquare(square) ? clWhite : clBlack);
  const int height = koma.HasNariMark() ? kNariKomaHeight : kKomaHeight;
  SetKomaFont(canvas, EscapementFor(koma.Owner()), height);
  DrawKomaText(canvas, koma, cx, cy);
}

bool IsSelectedMochi(const SgBan& ban, Side side, int index) {
  return side == ban.Turn() && sgFlags.DaiSelected() == 1 && sgFlags.DaiIndex() == index;
}

void DrawOneMochi(TCanvas* canvas, const Koma& koma, int index) {
  const char* name = kKomaNames[koma.Kind()];
  if (IsUpright(koma.Owner())) {
    SetKomaFont(canvas, 0, kKomaHeight);
    canvas->TextOut(8, 8 + kHandPitch * index, name);
  } else {
    SetKomaFont(canvas, kUpsideDown, kKomaHeight);
    canvas->TextOut(24, 352 - kHandPitch * index, name);
  }
}

// Two pixels thick, inside [l, r) x [t, b).
void DrawOutline(TCanvas* canvas, int l, int t, int r, int b) {
  constexpr int kThickness = 2;
  canvas->Brush()->SetColor(kCursorColor);
  canvas->FillRect(Rect(l, t, r, t + kThickness));
  canvas->FillRect(Rect(l, b - kThickness, r, b));
  canvas->FillRect(Rect(l, t, l + kThickness, b));
  canvas->FillRect(Rect(r - kThickness, t, r, b));
}

}  // namespace

int BanXToFile(int x) { return Turned(8 - (x - kGridLeft) / kSquareSize); }
int BanYToRank(int y) { return Turned((y - kGridTop) / kSquareSize); }
int Dai0YToIndex(int /*x*/, int y) { return (y - 8) / kHandPitch; }
int Dai1YToIndex(int /*x*/, int y) { return (352 - y) / kHandPitch; }

void DrawBan() {
  TBitmap* bitmap = sgFlags.Bitmap();
  TCanvas* canvas = bitmap->Canvas();
  canvas->Brush()->SetColor(clBtnFace);
  canvas->FillRect(Rect(0, 0, bitmap->Width(), bitmap->Height()));
  canvas->Brush()->SetColor(kBanColor);
  canvas->Rectangle(4, 40, 324, 360);
  for (int i = 0; i <= 9; ++i) {
    canvas->MoveTo(kGridLeft, kGridTop + kSquareSize * i);
    canvas->LineTo(308, kGridTop + kSquareSize * i);
    canvas->MoveTo(kGridLeft + kSquareSize * i, kGridTop);
    canvas->LineTo(kGridLeft + kSquareSize * i, 344);
  }
  // Only size and colour: the labels keep the canvas's default face, upright and not bold.
  canvas->Brush()->SetColor(cl3DLight);
  canvas->Font()->SetColor(clBlack);
  canvas->Font()->SetSize(10);
  for (int i = 0; i < 9; ++i) canvas->TextOut(292 - kSquareSize * i, 24, kFileNumerals[Turned(i)]);
  for (int j = 0; j < 9; ++j) canvas->TextOut(334, 72 + kSquareSize * j, kRankNumerals[Turned(j)]);
}

void DrawBanKoma(SgBan& ban) {
  TCanvas* canvas = BitmapCanvas();
  const SquareIndex marked = MarkedSquare(ban);
  for (int x = 0; x < 9; ++x) {
    for (int y = 0; y < 9; ++y) {
      const SquareIndex square = MakeSquare(x, y);
      const int cx = 276 - kSquareSize * ColumnOf(square);
      const int cy = kGridTop + kSquareSize * RowOf(square);
      // The piece's opaque text takes the square's colour, so the mark goes on first.
      canvas->Brush()->SetColor(square == marked ? kLastMoveColor : kBanColor);
      if (square == marked)
        canvas->FillRect(Rect(cx + 1, cy + 1, cx + kSquareSize, cy + kSquareSize));
      if (!ban.IsOccupied(square)) continue;
      DrawOneKoma(canvas, *ban.KomaAt(square), square, cx, cy);
    }
  }
  canvas->Brush()->SetColor(kBanColor);
}

void CopyBan(TPaintBox* box) {
  const TRect whole = Rect(0, 0, kBitmapWidth, kBitmapHeight);
  box->Canvas()->CopyRect(whole, BitmapCanvas(), whole);
}

void ClearDai() {
  TCanvas* canvas = BitmapCanvas();
  canvas->Brush()->SetColor(kBanColor);
  canvas->Rectangle(0, 0, kDaiWidth, kDaiHeight);
}

void DrawMochiKoma(SgBan& ban, Side side) {
  MochiKoma* hand = ban.Mochi(side);
  SortMochiKoma(hand);
  TCanvas* canvas = BitmapCanvas();
  int index = 0;
  for (const Koma* koma : *hand) {
    canvas->Brush()->SetColor(kBanColor);
    canvas->Font()->SetColor(IsSelectedMochi(ban, side, index) ? clWhite : clBlack);
    DrawOneMochi(canvas, *koma, index);
    ++index;
  }
}

void CopyDai(TPaintBox* box) {
  const TRect strip = Rect(0, 0, kDaiWidth, kDaiHeight);
  box->Canvas()->CopyRect(strip, BitmapCanvas(), strip);
}

SquareIndex SquareAt(int row, int column) { return MakeSquare(Turned(8 - column), Turned(row)); }

TRect BanSquareRect(SquareIndex square) {
  const int left = 276 - kSquareSize * ColumnOf(square);
  const int top = kGridTop + kSquareSize * RowOf(square);
  return Rect(left, top, left + kSquareSize + 1, top + kSquareSize + 1);
}

// Three pixels round the piece's character cell, which is 14 pixels square.
TRect DaiPieceRect(Side side, int index) {
  if (IsUpright(side)) {
    const int top = 8 + kHandPitch * index;
    return Rect(5, top - 3, 25, top + kKomaHeight + 3);
  }
  const int bottom = 352 - kHandPitch * index;
  return Rect(7, bottom - kKomaHeight - 3, 27, bottom + 3);
}

// A pixel clear of the grid lines on each side.
void DrawBanCursor(SquareIndex square) {
  const TRect r = BanSquareRect(square);
  DrawOutline(BitmapCanvas(), r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
}

void DrawDaiCursor(Side side, int index) {
  const TRect r = DaiPieceRect(side, index);
  DrawOutline(BitmapCanvas(), r.Left, r.Top, r.Right, r.Bottom);
}

LOGFONTA* MakeKomaFont(LOGFONTA* out, int escapement) {
  LOGFONTA font{};
  font.lfHeight = kKomaHeight;
  font.lfWidth = 0;
  font.lfEscapement = escapement;
  font.lfOrientation = 0;
  font.lfWeight = FW_BOLD;
  font.lfItalic = 0;
  font.lfUnderline = 0;
  font.lfStrikeOut = 0;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfOutPrecision = 0;
  font.lfClipPrecision = 0;
  font.lfQuality = 0;
  font.lfPitchAndFamily = 0;
  static const char kFace[] = "ＭＳ Ｐ明朝";
  static_assert(sizeof kFace <= LF_FACESIZE, "face name must fit the record");
  std::memcpy(font.lfFaceName, kFace, sizeof kFace);
  *out = font;
  return out;
}

std::string TurnText(const SgBan& ban) {
  const char* format =
      ban.Turn() == Sente ? TrMark("SgMain", "先手:%1手目") : TrMark("SgMain", "後手:%1手目");
  return Arg(Tr("SgMain", format), ban.MoveCount() + 1);
}

const char* TurnStatusText(const SgBan& ban) {
  return ban.Turn() == Sente ? TrMark("SgMain", "先手番です") : TrMark("SgMain", "後手番です");
}
