/*
 * Draws the board, its pieces and the hands into one shared bitmap and reads the pixels back, then
 * checks the turn texts, the mouse mappings and the piece font as plain functions. The stand strip
 * covers part of the board in that bitmap, so the order is: draw board and pieces, copy them out,
 * clear the strip, draw a hand, copy that. Pixels outlast a test, so the drawing tests repaint or
 * fill what they read. The selection sits in the global sgFlags, which the fixture clears before
 * and after a test.
 */
#include "ui/sg_draw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "draw_fixture.h"
#include "tk/forms.h"
#include "ui/sg_flags.h"

namespace {

// Drawn nowhere by the program, so whatever differs from it was drawn.
constexpr TColor kMarker = 0x00FF00;

// QRect takes left, top, width and height, so the board's last pixel is (323, 359). Its columns 4
// to 31 lie in kDaiStrip too, so a stand drawn later overwrites them.
const QRect kBoardRect(4, 40, 320, 320);
const QRect kDaiStrip(0, 0, 32, 360);

// Files run from right to left: x = 0 gives 276 and x = 8 gives 20, the left edge of the grid.
// Ranks run down, from 56 to 312.
int SquareLeft(int x) { return 276 - 32 * x; }
int SquareTop(int y) { return 56 + 32 * y; }

class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearSelection(); }
  void TearDown() override { ClearSelection(); }
  static void ClearSelection() {
    sgFlags.ClearBanSelected();
    sgFlags.ClearDaiSelected();
  }
};

TEST_F(DrawTest, BoardRectangleAndGridLines) {
  DrawBan();
  struct Case {
    const char* name;
    int x, y;
    TColor color;
  };
  // The last pixel of a line isn't painted: the right line, drawn downwards, stops at 343, so
  // (308, 344) keeps the board colour. Neighbouring points such as 323 and 324 catch a shift by
  // one pixel.
  const Case cases[] = {
      {"background top left", 0, 0, clBtnFace},
      {"background just outside the board", 3, 39, clBtnFace},
      {"board outline top left", 4, 40, clBlack},
      {"board outline top right", 323, 40, clBlack},
      {"board outline bottom left", 4, 359, clBlack},
      {"board outline bottom right", 323, 359, clBlack},
      {"right of the board", 324, 200, clBtnFace},
      {"below the board", 200, 360, clBtnFace},
      {"board margin", 10, 48, kBanColor},
      {"grid top left", 20, 56, clBlack},
      {"top line before its end", 307, 56, clBlack},
      {"right line from the top", 308, 56, clBlack},
      {"right line before its end", 308, 343, clBlack},
      {"corner where both lines end", 308, 344, kBanColor},
      {"bottom line", 20, 344, clBlack},
      {"inner vertical line", 52, 100, clBlack},
      {"inner horizontal line", 100, 88, clBlack},
      {"inside a square", 21, 57, kBanColor},
      {"left of the grid", 19, 100, kBanColor},
      {"right of the grid", 309, 100, kBanColor},
      {"above the grid", 100, 55, kBanColor},
      {"below the grid", 100, 345, kBanColor},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PixelAt(c.x, c.y), Rgb(c.color)) << c.name;
  }
}

// A label's light box starts at its point; its black glyph stays on it.
void ExpectLabelAt(const QRect& region, int x, int y) {
  const QRect box = ColorBox(BitmapImage(), region, cl3DLight);
  EXPECT_EQ(box.topLeft(), QPoint(x, y));
  EXPECT_GE(box.height(), 10);
  EXPECT_LE(box.height(), 16);
  const QRect ink = ColorBox(BitmapImage(), region, clBlack);
  EXPECT_FALSE(ink.isEmpty());
  EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(ink));
}

TEST_F(DrawTest, LabelBoxesStandAtTheirPoints) {
  // If both colours were equal, the search in ExpectLabelAt would take the background for the box,
  // and its position checks would mean nothing.
  ASSERT_NE(Rgb(cl3DLight), Rgb(clBtnFace));
  DrawBan();
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE("file label " + std::to_string(i));
    // A label starts 16 pixels into its square: 292 = SquareLeft(0) + 16. The region ends at x +
    // 23, short of the next label at x + 32, and its rows 16 to 39 stop just above the board
    // outline.
    const int x = 292 - 32 * i;
    ExpectLabelAt(QRect(x - 4, 16, 28, 24), x, 24);
  }
  for (int j = 0; j < 9; ++j) {
    SCOPED_TRACE("rank label " + std::to_string(j));
    const int y = 72 + 32 * j;
    ExpectLabelAt(QRect(326, y - 4, 26, 28), 334, y);
  }
}

// Labels are drawn with size 10 only; a piece font handed over earlier (here an upside-down
// bold one) must not carry over into them.
TEST_F(DrawTest, LabelsUseThePlainUprightFaceAfterPieceFonts) {
  // The expected picture comes from a canvas that has never held a piece font. Comparing with it
  // avoids fixed glyph pixels, which would change with the installed fonts.
  TBitmap fresh;
  fresh.SetWidth(kBitmapWidth);
  fresh.SetHeight(kBitmapHeight);
  TCanvas* canvas = fresh.Canvas();
  canvas->Brush()->SetColor(clBtnFace);
  canvas->FillRect(Rect(0, 0, kBitmapWidth, kBitmapHeight));
  canvas->Brush()->SetColor(cl3DLight);
  canvas->Font()->SetColor(clBlack);
  canvas->Font()->SetSize(10);
  for (int i = 0; i < 9; ++i) canvas->TextOut(292 - 32 * i, 24, kFileNumerals[i]);
  for (int j = 0; j < 9; ++j) canvas->TextOut(334, 72 + 32 * j, kRankNumerals[j]);

  SgBan ban;
  AddTestKoma(&ban, FU, kInHand, Gote, false);
  ClearDai();
  // Leaves the turned bold font on the shared canvas. DrawBan has to come after this, or there
  // would be no font to carry over.
  DrawMochiKoma(ban, Gote);
  DrawBan();
  // These strips are the margins above and to the right of the board. The first also covers the
  // top of the stand just drawn, so it matches only if DrawBan paints the background over that.
  for (const QRect& strip : {QRect(0, 0, 352, 40), QRect(324, 40, 28, 322)}) {
    EXPECT_EQ(BitmapImage().copy(strip), fresh.Image().copy(strip));
  }
}

// The cell of a piece, filled with the board colour on the marker: Sente's starts at its point,
// Gote's (turned) ends there. A stroke may cover a whole edge row of the cell, so its height is
// checked as `height` rows free of the marker with the board colour inside them. The glyph may
// overhang its cell by a pixel, no more.
void ExpectCellAt(const QRect& region, bool turned, QPoint point, int height) {
  const QRect back = ColorBox(BitmapImage(), region, kBanColor);
  ASSERT_FALSE(back.isEmpty());
  // QRect::right() is the last column inside, so the edge a turned cell shares with its point is
  // right() + 1. The width is measured from the picture and only bounded below, 10 to 16 for a
  // height of 14.
  EXPECT_EQ(turned ? back.right() + 1 : back.left(), point.x());
  const int width = turned ? point.x() - back.left() : back.right() + 1 - point.x();
  // A turned cell extends left and up from its point: for (172, 208) and height 14 it covers rows
  // 194 to 207, while an upright one at (156, 192) covers rows 192 to 205.
  const QRect cell = turned ? QRect(point.x() - width, point.y() - height, width, height)
                            : QRect(point.x(), point.y(), width, height);
  EXPECT_TRUE(cell.contains(back));
  EXPECT_TRUE(ColorBox(BitmapImage(), cell, kMarker).isEmpty());
  EXPECT_GE(width, height - 4);
  EXPECT_LE(width, height + 2);
  const QRect ink = ColorBox(BitmapImage(), region, clBlack);
  EXPECT_FALSE(ink.isEmpty());
  EXPECT_TRUE(cell.adjusted(-1, -1, 1, 1).contains(ink));
}

TEST_F(DrawTest, EachPieceCellStandsAtItsPointForBothOwners) {
  SgBan ban;
  FillBitmap(kMarker);
  DrawBanKoma(ban);
  for (int x = 0; x < 9; ++x) {
    for (int y = 0; y < 9; ++y) {
      SCOPED_TRACE("square " + std::to_string(x) + "," + std::to_string(y));
      const SquareIndex square = MakeSquare(x, y);
      const int cx = SquareLeft(x);
      const int cy = SquareTop(y);
      const QRect square32(cx, cy, 32, 32);
      if (!ban.IsOccupied(square)) {
        EXPECT_TRUE(InkBox(BitmapImage(), square32, kMarker).isEmpty());
        continue;
      }
      const bool gote = ban.KomaAt(square)->Owner() == Gote;
      // Gote's point is Sente's turned about the centre of the square: 8 pixels in from the top
      // left becomes 8 in from the bottom right, which is 24.
      ExpectCellAt(square32, gote, gote ? QPoint(cx + 24, cy + 24) : QPoint(cx + 8, cy + 8), 14);
      EXPECT_TRUE(ColorBox(BitmapImage(), square32, clWhite).isEmpty());
    }
  }
}

TEST_F(DrawTest, OnlyTheSelectedPieceIsWhite) {
  struct Case {
    const char* name;
    int square;  // -1: nothing selected
    QRect cell;  // where white may be; empty: nowhere
  };
  // Square numbers count along a rank first: 76 = 8 * 9 + 4 is x = 4, y = 8, with its corner at
  // (148, 312), so Sente's cell starts at (156, 320). Square 4 has its corner at (148, 56); Gote's
  // cell ends at (172, 80), so 16 by 14 pixels start at (156, 66).
  const Case cases[] = {
      {"nothing selected", -1, QRect()},
      {"Sente's king", 76, QRect(156, 320, 16, 14)},
      {"Gote's king", 4, QRect(156, 66, 16, 14)},
      {"an empty square", 40, QRect()},
  };
  SgBan ban;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sgFlags.ClearBanSelected();
    if (c.square >= 0) sgFlags.SelectBanSquare(SquareIndex(c.square));
    DrawBan();
    DrawBanKoma(ban);
    const QRect white = ColorBox(BitmapImage(), kBoardRect, clWhite);
    if (c.cell.isEmpty()) {
      EXPECT_TRUE(white.isEmpty());
    } else {
      EXPECT_FALSE(white.isEmpty());
      EXPECT_TRUE(c.cell.contains(white))
          << white.x() << "," << white.y() << " " << white.width() << "x" << white.height();
    }
  }
}

// On square (4, 4): cx = 148, cy = 184.
TEST_F(DrawTest, PromotedPiecesOnTheCentreSquare) {
  struct Cell {
    QRect region;
    QPoint point;
    int height;
  };
  struct Case {
    const char* name;
    KomaKind kind;
    Side owner;
    std::vector<Cell> cells;
  };
  // A promoted silver has two cells of height 12, starting 4 and 16 pixels into the square for
  // Sente. Turned about the centre (164, 200), the point (152, 188) becomes (176, 212) and (164,
  // 200) stays. Each cell gets its own quarter as region, so that the two aren't measured as one.
  const Case cases[] = {
      {"Sente's promoted silver",
       GI,
       Sente,
       {{QRect(148, 184, 16, 16), {152, 188}, 12}, {QRect(164, 200, 16, 16), {164, 200}, 12}}},
      {"Gote's promoted silver",
       GI,
       Gote,
       {{QRect(164, 200, 16, 16), {176, 212}, 12}, {QRect(148, 184, 16, 16), {164, 200}, 12}}},
      {"Sente's promoted pawn", FU, Sente, {{QRect(148, 184, 32, 32), {156, 192}, 14}}},
      {"Gote's promoted pawn", FU, Gote, {{QRect(148, 184, 32, 32), {172, 208}, 14}}},
      {"Sente's dragon", HI, Sente, {{QRect(148, 184, 32, 32), {156, 192}, 14}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SgBan ban;
    AddTestKoma(&ban, c.kind, MakeSquare(4, 4), c.owner, true);
    FillBitmap(kMarker);
    DrawBanKoma(ban);
    for (const Cell& cell : c.cells) {
      ExpectCellAt(cell.region, c.owner == Gote, cell.point, cell.height);
    }
  }
}

TEST_F(DrawTest, StandsAreEmptyOutlinedStripsAtTheStart) {
  SgBan ban;
  for (Side side : {Sente, Gote}) {
    SCOPED_TRACE(side == Sente ? "Sente" : "Gote");
    // Gives the surroundings their background colour, which the two checks just outside the strip
    // rely on.
    DrawBan();
    ClearDai();
    DrawMochiKoma(ban, side);
    for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 359}, {31, 359}, {16, 0}, {0, 180}}) {
      EXPECT_EQ(PixelAt(x, y), Rgb(clBlack)) << x << "," << y;
    }
    EXPECT_EQ(PixelAt(32, 10), Rgb(clBtnFace));
    EXPECT_EQ(PixelAt(10, 360), Rgb(clBtnFace));
    EXPECT_TRUE(InkBox(BitmapImage(), QRect(1, 1, 30, 358), kBanColor).isEmpty());
  }
}

// Where position i of a hand is drawn, with room for a glyph that overhangs its cell: Sente's
// from the top, Gote's from the bottom.
QRect HandSlot(Side side, int i) {
  // Gote's slots are Sente's turned within the strip's 360 rows: position 0 covers rows 4 to 23 or
  // 336 to 355, and each further one lies 20 rows on.
  return side == Sente ? QRect(1, 4 + 20 * i, 30, 20) : QRect(1, 336 - 20 * i, 30, 20);
}

// Clears the strip first, since both sides' hands are drawn into it. The copy is an image of its
// own, so later drawing can't change it.
QImage DrawnSlot(SgBan& ban, Side side, int i) {
  ClearDai();
  DrawMochiKoma(ban, side);
  return BitmapImage().copy(HandSlot(side, i));
}

QImage SinglePieceSlot(KomaKind kind, Side side) {
  SgBan ban;
  AddTestKoma(&ban, kind, kInHand, side, false);
  return DrawnSlot(ban, side, 0);
}

TEST_F(DrawTest, HandsAreDrawnAndLeftInKindOrder) {
  for (Side side : {Sente, Gote}) {
    SCOPED_TRACE(side == Sente ? "Sente" : "Gote");
    const QImage rook = SinglePieceSlot(HI, side);
    const QImage pawn = SinglePieceSlot(FU, side);
    // If the two glyphs looked alike, the order checks below would pass for any order.
    ASSERT_NE(rook, pawn);
    SgBan ban;
    for (KomaKind kind : {FU, HI, FU}) AddTestKoma(&ban, kind, kInHand, side, false);
    EXPECT_EQ(DrawnSlot(ban, side, 0), rook);
    EXPECT_EQ(DrawnSlot(ban, side, 1), pawn);
    EXPECT_EQ(DrawnSlot(ban, side, 2), pawn);
    std::vector<KomaKind> kinds;
    for (const Koma* koma : *ban.Mochi(side)) kinds.push_back(koma->Kind());
    EXPECT_EQ(kinds, (std::vector<KomaKind>{HI, FU, FU}));
  }
}

TEST_F(DrawTest, HandSelectionIsWhiteOnlyOnTheMoversStand) {
  struct Case {
    const char* name;
    int moves;  // 0: Sente to move, 1: Gote
    bool selected;
    int index;
    int whiteSlot;  // on the mover's stand; -1: no white anywhere
  };
  const Case cases[] = {
      {"Sente to move, position 1", 0, true, 1, 1},   {"Gote to move, position 0", 1, true, 0, 0},
      {"Gote to move, last position", 1, true, 2, 2}, {"position past the hand", 0, true, 3, -1},
      {"negative position", 1, true, -1, -1},         {"selection cleared", 0, false, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SgBan ban;
    if (c.moves == 1) {
      ASSERT_TRUE(ban.Move(MakeSquare(6, 6), MakeSquare(6, 5), false));
    }
    for (Side side : {Sente, Gote}) {
      for (KomaKind kind : {HI, FU, FU}) AddTestKoma(&ban, kind, kInHand, side, false);
    }
    sgFlags.SelectDaiIndex(c.index);
    // Clears the flag but leaves the index at 1, so this case shows that the index alone colours
    // nothing.
    if (!c.selected) sgFlags.ClearDaiSelected();
    for (Side side : {Sente, Gote}) {
      ClearDai();
      DrawMochiKoma(ban, side);
      const QRect white = ColorBox(BitmapImage(), kDaiStrip, clWhite);
      // The selected index isn't tied to a side: it is the same while both stands are drawn, and
      // the turn decides which one shows it.
      if (side != ban.Turn() || c.whiteSlot < 0) {
        EXPECT_TRUE(white.isEmpty()) << (side == Sente ? "Sente" : "Gote");
      } else {
        EXPECT_FALSE(white.isEmpty());
        EXPECT_TRUE(HandSlot(side, c.whiteSlot).contains(white));
      }
    }
  }
}

// Every piece gets a new font; the canvas keeps only the last one.
TEST_F(DrawTest, RedrawsLeakNoFonts) {
  SgBan ban;
  ASSERT_TRUE(PlayMiddleGame(&ban));
  auto redraw = [&ban] {
    DrawBan();
    DrawBanKoma(ban);
    ClearDai();
    DrawMochiKoma(ban, Sente);
    ClearDai();
    DrawMochiKoma(ban, Gote);
  };
  // The first redraw brings the canvas to the state each later one ends in, holding the last piece
  // font, so the baseline is taken after it.
  redraw();
  const int live = LiveFontObjects();
  for (int i = 0; i < 3; ++i) redraw();
  EXPECT_EQ(LiveFontObjects(), live);
  DrawBan();
  // The labels use no piece font, so DrawBan releases the one the canvas still held.
  EXPECT_EQ(LiveFontObjects(), live - 1);
}

// The board box is a row shorter than the bitmap and a stand box a row taller than its strip:
// the copies fill what they cover and leave the stand's bottom row alone.
TEST_F(DrawTest, CopiesReachThePaintBoxesPixelForPixel) {
  TForm form;
  TPaintBox* banBox = form.Make<TPaintBox>(&form);
  banBox->SetBounds(40, 0, 352, 361);
  TPaintBox* daiBox = form.Make<TPaintBox>(&form);
  daiBox->SetBounds(0, 0, 32, 361);
  daiBox->Canvas()->Brush()->SetColor(kMarker);
  daiBox->Canvas()->FillRect(Rect(0, 0, 32, 361));
  ASSERT_EQ(daiBox->Canvas()->Image()->size(), QSize(32, 361));

  SgBan ban;
  AddTestKoma(&ban, KA, kInHand, Sente, false);
  DrawBan();
  DrawBanKoma(ban);
  CopyBan(banBox);
  EXPECT_EQ(banBox->Canvas()->Image()->copy(0, 0, 352, 361), BitmapImage().copy(0, 0, 352, 361));
  // Comes after CopyBan and its check, because the stand overwrites the board's left columns in
  // the shared bitmap.
  ClearDai();
  DrawMochiKoma(ban, Sente);
  CopyDai(daiBox);
  const QImage& dai = *daiBox->Canvas()->Image();
  EXPECT_EQ(dai.copy(kDaiStrip), BitmapImage().copy(kDaiStrip));
  EXPECT_TRUE(InkBox(dai, QRect(0, 360, 32, 1), kMarker).isEmpty());
}

TEST(TurnText, FollowsTheSideToMoveAndTheMoveNumber) {
  struct Case {
    int moves;
    const char* label;
    const char* status;
  };
  const Case cases[] = {
      {0, "先手:1手目", "先手番です"},
      {1, "後手:2手目", "後手番です"},
      {2, "先手:3手目", "先手番です"},
  };
  const std::pair<int, int> plays[][2] = {{{6, 6}, {6, 5}}, {{2, 2}, {2, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moves);
    SgBan ban;
    for (int i = 0; i < c.moves; ++i) {
      const auto& [from, to] = plays[i];
      ASSERT_TRUE(
          ban.Move(MakeSquare(from.first, from.second), MakeSquare(to.first, to.second), false));
    }
    EXPECT_EQ(TurnText(ban), c.label);
    EXPECT_STREQ(TurnStatusText(ban), c.status);
  }
}

TEST(ScreenMapping, EdgeCasesTruncateTowardZero) {
  struct Case {
    const char* name;
    int (*map)(int);
    int in;
    int out;
  };
  auto file = [](int x) { return BanXToFile(x); };
  auto rank = [](int y) { return BanYToRank(y); };
  auto dai0 = [](int y) { return Dai0YToIndex(5, y); };
  auto dai1 = [](int y) { return Dai1YToIndex(5, y); };
  // The file values fit 8 - (x - 20) / 32. Integer division drops the fraction, so x = -11 gives
  // -31 / 32 = 0 and still file 8, and only x = -12 reaches 9. In the same way rank 0 begins at y
  // = 25, from (y - 56) / 32, and not at the grid's edge.
  const Case cases[] = {
      {"file x=0", file, 0, 8},      {"file x=19", file, 19, 8},    {"file x=20", file, 20, 8},
      {"file x=51", file, 51, 8},    {"file x=52", file, 52, 7},    {"file x=307", file, 307, 0},
      {"file x=308", file, 308, -1}, {"file x=340", file, 340, -2}, {"file x=-11", file, -11, 8},
      {"file x=-12", file, -12, 9},  {"rank y=24", rank, 24, -1},   {"rank y=25", rank, 25, 0},
      {"rank y=56", rank, 56, 0},    {"rank y=343", rank, 343, 8},  {"rank y=344", rank, 344, 9},
      {"dai0 y=0", dai0, 0, 0},      {"dai0 y=27", dai0, 27, 0},    {"dai0 y=28", dai0, 28, 1},
      {"dai0 y=360", dai0, 360, 17}, {"dai1 y=352", dai1, 352, 0},  {"dai1 y=360", dai1, 360, 0},
      {"dai1 y=333", dai1, 333, 0},  {"dai1 y=332", dai1, 332, 1},  {"dai1 y=0", dai1, 0, 17},
  };
  for (const Case& c : cases) EXPECT_EQ(c.map(c.in), c.out) << c.name;
}

// Covers each pixel of a 352 by 361 board box. A result can lie off the board, so it needs a range
// check before it serves as a square.
TEST(ScreenMapping, RangesOverTheWholeBoxes) {
  for (int x = 0; x < 352; ++x) {
    EXPECT_GE(BanXToFile(x), -2);
    EXPECT_LE(BanXToFile(x), 8);
  }
  for (int y = 0; y < 361; ++y) {
    EXPECT_GE(BanYToRank(y), -1);
    EXPECT_LE(BanYToRank(y), 9);
    for (int index : {Dai0YToIndex(0, y), Dai1YToIndex(0, y)}) {
      EXPECT_GE(index, 0);
      EXPECT_LE(index, 17);
    }
  }
}

TEST(MakeKomaFont, FillsTheBoldPieceRecord) {
  LOGFONTA font;
  // Junk in every byte beforehand exposes a field that MakeKomaFont leaves unset.
  std::memset(&font, 0x5A, sizeof font);
  EXPECT_EQ(MakeKomaFont(&font, 1800), &font);
  EXPECT_EQ(font.lfHeight, 14);
  EXPECT_EQ(font.lfWidth, 0);
  EXPECT_EQ(font.lfEscapement, 1800);
  EXPECT_EQ(font.lfOrientation, 0);
  EXPECT_EQ(font.lfWeight, 700);
  // These fields are unsigned bytes, so the sum is 0 only if each one is.
  EXPECT_EQ(font.lfItalic + font.lfUnderline + font.lfStrikeOut, 0);
  EXPECT_EQ(font.lfCharSet, 1);
  EXPECT_EQ(font.lfOutPrecision + font.lfClipPrecision + font.lfQuality + font.lfPitchAndFamily, 0);
  EXPECT_STREQ(font.lfFaceName, "ＭＳ Ｐ明朝");
  EXPECT_EQ(MakeKomaFont(&font, 0)->lfEscapement, 0);
}

}  // namespace
