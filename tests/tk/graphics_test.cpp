/*
 * Checks the drawing layer pixel by pixel: canvas shapes, copies and text on a bitmap, the
 * conversion of colours, the lifetime of font handles, the choice of installed faces and the
 * resizing of bitmaps. The canvas tests draw on a white bitmap that their fixture prepares, then
 * read single pixels back and compare them with exact 32-bit values. Text tests first set a font
 * handle and then ask the canvas for the text's size, so an expected cell holds just for the font
 * set at that moment. Font and face tests compare against what Qt reports as installed, so some
 * expectations depend on the machine's fonts.
 */
#include "tk/graphics.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "canvas_checks.h"

namespace {

// Bytes run blue, green, red from the top: 0x0E, 0xAF, 0xE4. As an image pixel this reads
// 0xFFE4AF0E, the value the fill and text tests expect.
constexpr TColor kBanColor = 0x0EAFE4;

// Gives each test a fresh 120 by 80 bitmap painted white, with the brush left white. Tests that
// want a visible fill must set the brush first; the pen is left at its default, which the tests
// expect to be black.
class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bitmap.SetWidth(120);
    bitmap.SetHeight(80);
    canvas()->Brush()->SetColor(clWhite);
    canvas()->FillRect(Rect(0, 0, 120, 80));
  }
  TCanvas* canvas() { return bitmap.Canvas(); }
  // Reads the bitmap's image, not the canvas, so a test sees what the drawing calls really left in
  // the pixels. The value has alpha in its top byte, then red, green and blue.
  std::uint32_t At(int x, int y) const { return bitmap.Image().pixel(x, y); }

  TBitmap bitmap;
};

// One expected pixel; the name is printed on failure, so a wrong edge can be told from a wrong
// interior without counting coordinates.
struct PixelCase {
  const char* name;
  int x, y;
  std::uint32_t expected;
};

TEST_F(CanvasTest, RectangleOutlinesLeftAndTopEdgesAndStopsBeforeRightAndBottom) {
  canvas()->Brush()->SetColor(kRedColor);
  // Right and bottom are exclusive: the shape covers columns 2 to 7 and rows 3 to 9. The outline
  // takes the outermost pixels, leaving columns 3 to 6 and rows 4 to 8 to the brush.
  canvas()->Rectangle(2, 3, 8, 10);
  const PixelCase cases[] = {
      {"top-left corner", 2, 3, kBlack},
      {"top edge", 5, 3, kBlack},
      {"left edge", 2, 6, kBlack},
      {"last column is outline", 7, 6, kBlack},
      {"last row is outline", 5, 9, kBlack},
      {"bottom-right inside corner", 7, 9, kBlack},
      {"interior", 3, 4, kRed},
      {"interior far corner", 6, 8, kRed},
      {"right of rectangle", 8, 6, kWhite},
      {"below rectangle", 5, 10, kWhite},
      {"left of rectangle", 1, 6, kWhite},
      {"above rectangle", 5, 2, kWhite},
  };
  for (const PixelCase& c : cases) EXPECT_EQ(At(c.x, c.y), c.expected) << c.name;
}

TEST_F(CanvasTest, FillRectCoversHalfOpenAreaWithBrushOnly) {
  canvas()->Brush()->SetColor(kBanColor);
  // The same bounds as in the rectangle test, but with no outline: the corner pixels (2, 3) and
  // (7, 9) must have the brush colour, and column 8 and row 10 stay white.
  canvas()->FillRect(Rect(2, 3, 8, 10));
  const std::uint32_t ban = 0xFFE4AF0E;
  const PixelCase cases[] = {
      {"top-left", 2, 3, ban},   {"bottom-right", 7, 9, ban}, {"right", 8, 9, kWhite},
      {"bottom", 7, 10, kWhite}, {"left", 1, 3, kWhite},      {"above", 2, 2, kWhite},
  };
  for (const PixelCase& c : cases) EXPECT_EQ(At(c.x, c.y), c.expected) << c.name;
}

TEST_F(CanvasTest, FillRectIsClippedToTheImage) {
  canvas()->Brush()->SetColor(kRedColor);
  // Runs past the left, top and right edges at once. What remains is columns 0 to 119 of rows 0 to
  // 2, so (119, 2) is the last pixel filled and row 3 is untouched.
  canvas()->FillRect(Rect(-5, -5, 500, 3));
  EXPECT_EQ(At(0, 0), kRed);
  EXPECT_EQ(At(119, 2), kRed);
  EXPECT_EQ(At(119, 3), kWhite);
}

// Fills and copies of every width around the eight-pixel blocks, clipped on any side, against
// plain per-pixel loops.
TEST(PixelTest, FillsAndCopiesMatchAPixelByPixelReference) {
  // Given as left, top, right, bottom. The widths include 1, 8, 15, 17, 18 and 37; {7, 3, 7, 9}
  // has no width and must change nothing, and the negative or oversized bounds exercise clipping.
  const TRect rects[] = {{0, 0, 37, 23},   {-3, 2, 40, 5},  {1, 1, 2, 2},    {3, 4, 11, 9},
                         {5, 6, 22, 7},    {30, -4, 45, 3}, {-9, 20, 9, 30}, {7, 3, 7, 9},
                         {12, 10, 29, 11}, {0, 8, 37, 23}};
  TBitmap b;
  b.SetWidth(37);
  b.SetHeight(23);
  // A deep copy, so later fills of b leave it alone. Starting from b's own first picture keeps the
  // fill check independent of what a new bitmap contains.
  QImage expect = b.Image().copy();
  int n = 0;
  for (const TRect& r : rects) {
    // Each rectangle gets its own colour, so a fill that misses pixels shows up over earlier ones.
    // The tenth is 0xA141E0, still within 24 bits; more rectangles must not push the product past
    // 0xFFFFFF.
    const TColor color = 0x102030 * ++n;
    b.Canvas()->Brush()->SetColor(color);
    b.Canvas()->FillRect(r);
    for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, 23); ++y) {
      for (int x = std::max(r.Left, 0); x < std::min(r.Right, 37); ++x) {
        expect.setPixel(x, y, ColorToRgb(color));
      }
    }
    // Fills pile up on the same bitmap, so one wrong fill would spoil each later comparison; the
    // assertion stops at the first.
    ASSERT_EQ(b.Image(), expect) << "fill " << n;
  }
  // Copies: each rect of b onto a fresh bitmap, shifted either way, clipped by both images.
  for (const TRect& r : rects) {
    // Moves the target off the source position in both directions. For {0, 0, 37, 23} and the
    // shift (-4, 2) the target starts at (-4, 2), so source pixel (4, 0) lands on (0, 2) and
    // source columns 0 to 3 are dropped.
    for (auto [ox, oy] : {std::pair{-4, 2}, {5, -6}}) {
      TBitmap c;
      c.SetWidth(30);
      c.SetHeight(20);
      const int dx = r.Left + ox, dy = r.Top + oy;
      c.Canvas()->CopyRect(Rect(dx, dy, dx + r.Right - r.Left, dy + r.Bottom - r.Top), b.Canvas(),
                           r);
      QImage copied(30, 20, QImage::Format_RGB32);
      // Pixels outside the copied area must keep the white of a new bitmap, so the reference
      // starts white.
      copied.fill(0xFFFFFFFFu);
      for (int y = 0; y < r.Bottom - r.Top; ++y) {
        for (int x = 0; x < r.Right - r.Left; ++x) {
          const int sx = r.Left + x, sy = r.Top + y, tx = dx + x, ty = dy + y;
          // A pixel counts when both its source lies in the 37 by 23 bitmap and its target in the
          // 30 by 20 one. Clipping against one image must therefore shift the start in the other
          // by the same amount.
          if (sx >= 0 && sy >= 0 && sx < 37 && sy < 23 && tx >= 0 && ty >= 0 && tx < 30 &&
              ty < 20) {
            copied.setPixel(tx, ty, b.Image().pixel(sx, sy));
          }
        }
      }
      EXPECT_EQ(c.Image(), copied) << r.Left << "," << r.Top << " by " << ox << "," << oy;
    }
  }
}

TEST_F(CanvasTest, LineToStopsBeforeTheEndPointAndMovesThePen) {
  canvas()->MoveTo(2, 5);
  canvas()->LineTo(8, 5);  // horizontal
  // The pen stands at (8, 5), which the horizontal line left unpainted; this line paints it as its
  // start and covers rows 5 to 8.
  canvas()->LineTo(8, 9);  // vertical, continuing from (8, 5)
  canvas()->MoveTo(20, 20);
  canvas()->LineTo(25, 25);  // diagonal
  canvas()->MoveTo(50, 30);
  canvas()->LineTo(40, 30);  // leftward
  canvas()->LineTo(40, 20);  // upward
  canvas()->MoveTo(60, 60);
  // Start and end are the same pixel, and since the end is left out, nothing is drawn.
  canvas()->LineTo(60, 60);  // no length
  const PixelCase cases[] = {
      {"horizontal start", 2, 5, kBlack},
      {"horizontal middle", 5, 5, kBlack},
      {"horizontal last", 7, 5, kBlack},
      {"vertical start", 8, 5, kBlack},
      {"vertical last", 8, 8, kBlack},
      {"vertical end point", 8, 9, kWhite},
      {"before horizontal", 1, 5, kWhite},
      {"diagonal start", 20, 20, kBlack},
      {"diagonal last", 24, 24, kBlack},
      {"diagonal end point", 25, 25, kWhite},
      {"beside diagonal", 21, 20, kWhite},
      {"leftward start", 50, 30, kBlack},
      {"leftward last", 41, 30, kBlack},
      {"leftward end point", 40, 30, kBlack},  // the upward line's start
      {"past the leftward start", 51, 30, kWhite},
      {"upward last", 40, 21, kBlack},
      {"upward end point", 40, 20, kWhite},
      {"below the upward start", 40, 31, kWhite},
      {"line of no length", 60, 60, kWhite},
  };
  for (const PixelCase& c : cases) EXPECT_EQ(At(c.x, c.y), c.expected) << c.name;
}

TEST_F(CanvasTest, LinesOfTheBoardGridMeetWithoutGaps) {
  // A grid drawn line by line: each line's missing end point is covered by the crossing one.
  for (int i = 0; i <= 2; ++i) {
    canvas()->MoveTo(10, 10 + 10 * i);
    canvas()->LineTo(30, 10 + 10 * i);
    canvas()->MoveTo(10 + 10 * i, 10);
    canvas()->LineTo(10 + 10 * i, 30);
  }
  EXPECT_EQ(At(30, 30), kWhite);  // the far corner is the end point of both last lines
  EXPECT_EQ(At(29, 30), kBlack);
  EXPECT_EQ(At(30, 29), kBlack);
  // The top horizontal line stops at column 29; the vertical line at column 30 starts here and
  // closes the corner. Likewise (10, 30) is left out by the first vertical line and painted by the
  // bottom horizontal one.
  EXPECT_EQ(At(30, 10), kBlack);
  EXPECT_EQ(At(10, 30), kBlack);
  EXPECT_EQ(At(29, 29), kWhite);
}

TEST_F(CanvasTest, CopyRectCopiesPixelForPixel) {
  canvas()->Brush()->SetColor(kRedColor);
  canvas()->Rectangle(0, 0, 10, 10);
  TBitmap other;
  other.SetWidth(30);
  other.SetHeight(30);
  // An offset of (5, 6) between source and target: the outline's corner (0, 0) lands on (5, 6) and
  // its last pixel (9, 9) on (14, 15), while (15, 16) lies just outside.
  other.Canvas()->CopyRect(Rect(5, 6, 15, 16), canvas(), Rect(0, 0, 10, 10));
  EXPECT_EQ(other.Image().pixel(5, 6), kBlack);
  EXPECT_EQ(other.Image().pixel(6, 7), kRed);
  EXPECT_EQ(other.Image().pixel(14, 15), kBlack);
  EXPECT_EQ(other.Image().pixel(15, 16), kWhite);
  EXPECT_EQ(other.Image().pixel(4, 6), kWhite);
}

TEST_F(CanvasTest, ChangedRunsAfterEachDrawingOperation) {
  int calls = 0;
  canvas()->SetChanged([&calls](const TRect&) { ++calls; });
  // Paints white on white and must still be reported: a fill counts as a change whatever was there
  // before, unlike a copy.
  canvas()->FillRect(Rect(0, 0, 1, 1));
  canvas()->Rectangle(0, 0, 3, 3);
  canvas()->LineTo(5, 5);
  canvas()->TextOut(0, 0, "一");
  // Source and target are the same canvas. A copy that alters nothing is expected to stay silent,
  // so these two areas must differ for the count to reach five.
  canvas()->CopyRect(Rect(0, 0, 2, 2), canvas(), Rect(2, 2, 4, 4));
  EXPECT_EQ(calls, 5);
}

// Turns a rectangle into a value that gtest can compare and print as four numbers.
std::array<int, 4> Box(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

// A paint box shows again what its canvas reports changed: a copy reports the bounds of the
// pixels it changed, and a copy of the same picture again (a stand a click did not touch)
// reports nothing.
TEST_F(CanvasTest, CopyReportsTheBoundsOfThePixelsItChanged) {
  canvas()->Brush()->SetColor(kRedColor);
  canvas()->Rectangle(0, 0, 20, 20);
  TBitmap other;
  other.SetWidth(20);
  other.SetHeight(20);
  std::vector<TRect> reports;
  other.Canvas()->SetChanged([&reports](const TRect& r) { reports.push_back(r); });
  const TRect whole = Rect(0, 0, 20, 20);
  // The red square with its black outline replaces a wholly white picture, so the first copy
  // changes each pixel and reports the full bounds; the second finds nothing different.
  other.Canvas()->CopyRect(whole, canvas(), whole);
  other.Canvas()->CopyRect(whole, canvas(), whole);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(Box(reports[0]), Box(whole));

  // Two changes: the span of columns runs from the leftmost to the rightmost changed pixel of
  // any row, even where a later row's change lies outside an earlier row's.
  struct Case {
    const char* name;
    std::vector<TRect> fills;
    TRect bounds;
  };
  // For "later row further left" the fills span columns 12 to 13 and column 2, in rows 3 and 15.
  // The left bound is the smaller of 12 and 2, the right bound the larger of 14 and 3, giving (2,
  // 3, 14, 16).
  const Case cases[] = {
      {"one pixel", {Rect(9, 9, 10, 10)}, Rect(9, 9, 10, 10)},
      {"a square", {Rect(4, 5, 8, 11)}, Rect(4, 5, 8, 11)},
      {"later row further left", {Rect(12, 3, 14, 4), Rect(2, 15, 3, 16)}, Rect(2, 3, 14, 16)},
      {"later row further right", {Rect(2, 3, 4, 4), Rect(17, 15, 19, 16)}, Rect(2, 3, 19, 16)},
      {"the far corner", {Rect(19, 19, 20, 20)}, Rect(19, 19, 20, 20)},
  };
  TColor colour = kBanColor;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The exclusive-or switches between two colours, 0x1EBFF4 and 0x0EAFE4. A new case must not
    // refill pixels that a case an even number of steps earlier painted, or they would not change
    // and the bounds would shrink.
    colour ^= 0x101010;  // every case changes the pixels it fills
    canvas()->Brush()->SetColor(colour);
    for (const TRect& fill : c.fills) canvas()->FillRect(fill);
    reports.clear();
    other.Canvas()->CopyRect(whole, canvas(), whole);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(Box(reports[0]), Box(c.bounds));
    // The source image is 120 pixels wide, so its 20 by 20 corner is copied out first to give both
    // buffers the same row length. Comparing raw bytes also covers the unused top byte, which
    // QImage's own comparison ignores for this format.
    EXPECT_EQ(
        std::memcmp(other.Image().constBits(), canvas()->Image()->copy(0, 0, 20, 20).constBits(),
                    other.Image().sizeInBytes()),
        0);
  }
}

// The cell of a text at (x, y): what the canvas measures, placed as the canvas places it.
struct Cell {
  int left, top, right, bottom;
};

// Must be called while the font that drew the text is still set, because the size is measured now.
// Turned text ends at its point: one 14 wide and 14 high at (60, 50) covers columns 46 to 59 and
// rows 36 to 49.
Cell CellOf(TCanvas* canvas, int x, int y, const char* text, bool upsideDown) {
  const int w = canvas->TextWidth(text);
  const int h = canvas->TextHeight(text);
  if (upsideDown) return {x - w, y - h, x, y};
  return {x, y, x + w, y + h};
}

// Counts the cell's pixels by colour; fails on any pixel that is neither colour.
int CountGlyphPixels(const QImage& image, const Cell& c, std::uint32_t back, std::uint32_t ink) {
  int inked = 0;
  for (int y = c.top; y < c.bottom; ++y) {
    for (int x = c.left; x < c.right; ++x) {
      const std::uint32_t p = image.pixel(x, y);
      if (p == ink) ++inked;
      if (p != ink && p != back) ADD_FAILURE() << "stray colour at " << x << "," << y;
    }
  }
  return inked;
}

// True when no background reaches the one-pixel ring around the cell (glyphs may overhang it).
bool BackStopsAtCell(const QImage& image, const Cell& c, std::uint32_t back) {
  for (int x = c.left - 1; x <= c.right; ++x) {
    if (image.pixel(x, c.top - 1) == back || image.pixel(x, c.bottom) == back) return false;
  }
  for (int y = c.top - 1; y <= c.bottom; ++y) {
    if (image.pixel(c.left - 1, y) == back || image.pixel(c.right, y) == back) return false;
  }
  return true;
}

// Three distinct colours, white picture, blue cell and red glyphs, let a test tell untouched
// pixels, background and ink apart.
class TextTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    canvas()->Brush()->SetColor(kBlueColor);
    canvas()->Font()->SetColor(kRedColor);
  }
};

TEST_F(TextTest, TextOutFillsExactlyTheCellAndDrawsGlyphsInFontColour) {
  const LOGFONTA lf = PieceFont(14, 0);
  canvas()->Font()->SetHandle(CreateFontIndirectA(&lf));
  canvas()->TextOut(10, 12, "歩");
  const Cell c = CellOf(canvas(), 10, 12, "歩", false);
  EXPECT_EQ(c.bottom - c.top, 14);
  EXPECT_GT(c.right - c.left, 8);
  EXPECT_GT(CountGlyphPixels(bitmap.Image(), c, kBlue, kRed), 10);
  EXPECT_TRUE(BackStopsAtCell(bitmap.Image(), c, kBlue));
}

TEST_F(TextTest, EscapementTurnsTextHalfWayAboutThePoint) {
  // Escapement counts tenths of a degree, so 1800 is half a turn. The cell then lies to the left
  // of and above the point given to TextOut.
  const LOGFONTA lf = PieceFont(14, 1800);
  canvas()->Font()->SetHandle(CreateFontIndirectA(&lf));
  canvas()->TextOut(60, 50, "歩");
  const Cell c = CellOf(canvas(), 60, 50, "歩", true);
  EXPECT_GT(CountGlyphPixels(bitmap.Image(), c, kBlue, kRed), 10);
  EXPECT_TRUE(BackStopsAtCell(bitmap.Image(), c, kBlue));
}

TEST_F(TextTest, UpsideDownTextIsTheUprightTextTurned) {
  // "上" is light at the top and heavy at the bottom, so only a half turn matches it up;
  // the ring around the cell is compared too, for glyphs that overhang it.
  const LOGFONTA up = PieceFont(14, 0);
  canvas()->Font()->SetHandle(CreateFontIndirectA(&up));
  canvas()->TextOut(10, 10, "上");
  const Cell a = CellOf(canvas(), 10, 10, "上", false);
  const LOGFONTA down = PieceFont(14, 1800);
  canvas()->Font()->SetHandle(CreateFontIndirectA(&down));
  canvas()->TextOut(60, 50, "上");
  const Cell b = CellOf(canvas(), 60, 50, "上", true);
  int inked = 0;
  for (int j = -1; j <= a.bottom - a.top; ++j) {
    for (int i = -1; i <= a.right - a.left; ++i) {
      const std::uint32_t p = At(a.left + i, a.top + j);
      inked += p == kRed;
      // Half a turn maps column i to b.right - 1 - i: the first column meets the last, and -1, the
      // ring's left side, meets b.right, the ring's right side. Rows map the same way.
      ASSERT_EQ(p, At(b.right - 1 - i, b.bottom - 1 - j)) << i << "," << j;
    }
  }
  // Guards against a match between two empty cells.
  EXPECT_GT(inked, 10);
}

// Texts are rendered once and then copied: the same text again, in other colours, turned, or
// partly off the image, must still come out as if drawn anew.
TEST_F(TextTest, RepeatedTextFollowsColoursTurnAndClipping) {
  const LOGFONTA up = PieceFont(14, 0);
  canvas()->Font()->SetHandle(CreateFontIndirectA(&up));
  canvas()->TextOut(10, 10, "歩");
  // Brush and font swap colours for the same text, so a stored rendering that kept its first
  // colours would fail the second count.
  canvas()->Brush()->SetColor(kRedColor);
  canvas()->Font()->SetColor(kBlueColor);
  canvas()->TextOut(40, 10, "歩");
  // Both upright cells are measured before the turned font is set; the colours do not matter to
  // the size.
  const Cell first = CellOf(canvas(), 10, 10, "歩", false);
  const Cell second = CellOf(canvas(), 40, 10, "歩", false);
  EXPECT_GT(CountGlyphPixels(bitmap.Image(), first, kBlue, kRed), 10);
  EXPECT_GT(CountGlyphPixels(bitmap.Image(), second, kRed, kBlue), 10);

  const LOGFONTA down = PieceFont(14, 1800);
  canvas()->Font()->SetHandle(CreateFontIndirectA(&down));
  canvas()->TextOut(90, 40, "歩");
  const Cell turned = CellOf(canvas(), 90, 40, "歩", true);
  for (int j = 0; j < 14; ++j) {
    for (int i = 0; i < first.right - first.left; ++i) {
      const bool inkedUp = At(second.left + i, second.top + j) == kBlue;
      // Compares ink with ink only as a yes or no: the turned text must have blue exactly where
      // the upright one has it after mirroring both axes.
      ASSERT_EQ(inkedUp, At(turned.right - 1 - i, turned.bottom - 1 - j) == kBlue) << i << "," << j;
    }
  }

  // Turned at (2, 2), the cell lies almost wholly off the image: its visible corner is drawn
  // and nothing right of or below the point is touched.
  canvas()->TextOut(2, 2, "歩");
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) EXPECT_TRUE(At(x, y) == kRed || At(x, y) == kBlue) << x << "," << y;
  }
  EXPECT_EQ(At(3, 3), kWhite);
  EXPECT_EQ(At(2, 0), kWhite);
}

TEST_F(TextTest, OpaqueCellUsesCurrentBrushEvenWithoutHandle) {
  // Describes the font by size instead of a handle. The red set in SetUp must survive this, as the
  // ink is still expected in red.
  canvas()->Font()->SetSize(10);
  canvas()->Brush()->SetColor(kBanColor);
  canvas()->TextOut(5, 5, "１");
  const Cell c = CellOf(canvas(), 5, 5, "１", false);
  EXPECT_GT(CountGlyphPixels(bitmap.Image(), c, 0xFFE4AF0E, kRed), 3);
  EXPECT_TRUE(BackStopsAtCell(bitmap.Image(), c, 0xFFE4AF0E));
}

// Every piece name, in both piece heights and both turns: the cell has the record's height, the
// glyph fills it (not a small glyph in a tall cell) and overhangs it by a pixel at most.
TEST_F(TextTest, PieceGlyphsFillTheirCellAndStayInIt) {
  const char* const names[] = {"玉", "飛", "角", "金", "銀", "桂",
                               "香", "歩", "と", "龍", "成", "馬"};
  for (int height : {12, 14}) {
    for (int escapement : {0, 1800}) {
      const LOGFONTA lf = PieceFont(height, escapement);
      canvas()->Font()->SetHandle(CreateFontIndirectA(&lf));
      for (const char* name : names) {
        SCOPED_TRACE(std::string(name) + " " + std::to_string(height) + " " +
                     std::to_string(escapement));
        // Wipes the whole picture before each name, because the ink and background boxes are taken
        // over the full image and would otherwise include the previous glyph. The brush must then
        // go back to blue for the cell.
        canvas()->Brush()->SetColor(clWhite);
        canvas()->FillRect(Rect(0, 0, 120, 80));
        canvas()->Brush()->SetColor(kBlueColor);
        canvas()->TextOut(40, 40, name);
        const Cell c = CellOf(canvas(), 40, 40, name, escapement != 0);
        EXPECT_EQ(c.bottom - c.top, height);
        // QRect takes a width and a height here, so the exclusive right and bottom turn into sizes
        // without an off-by-one.
        const QRect cell(c.left, c.top, c.right - c.left, c.bottom - c.top);
        const QRect ink = BoxOf(bitmap.Image(), kRed);
        EXPECT_TRUE(cell.adjusted(-1, -1, 1, 1).contains(ink));
        // This hiragana is drawn smaller than its em, so it cannot be held to the height the other
        // names must reach.
        if (std::strcmp(name, "と") != 0) {
          EXPECT_GE(ink.height(), height - 1);
        }
        EXPECT_TRUE(cell.contains(BoxOf(bitmap.Image(), kBlue)));
      }
    }
  }
}

// The lowest byte is red, so 0x0000FF becomes 0xFFFF0000, with the top byte set to opaque. The
// decimal 962532 is 0x0EAFE4 and becomes 0xFFE4AF0E.
TEST(ColorTest, PlainColoursAreBlueGreenRedBytes) {
  struct Case {
    const char* name;
    TColor color;
    std::uint32_t rgb;
  } const cases[] = {
      {"black", clBlack, 0xFF000000}, {"white", clWhite, 0xFFFFFFFF},
      {"red", 0x0000FF, 0xFFFF0000},  {"green", 0x00FF00, 0xFF00FF00},
      {"blue", 0xFF0000, 0xFF0000FF}, {"board", 962532, 0xFFE4AF0E},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorToRgb(c.color), c.rgb) << c.name;
}

TEST(ColorTest, SystemColoursComeFromTheApplicationPalette) {
  const QPalette palette = QGuiApplication::palette();
  struct Case {
    const char* name;
    TColor color;
    QPalette::ColorRole role;
  } const cases[] = {
      {"button face", clBtnFace, QPalette::Button},
      {"3-D light", cl3DLight, QPalette::Midlight},
      {"menu", clMenu, QPalette::Window},
      {"window text", clWindowText, QPalette::WindowText},
  };
  for (const Case& c : cases) {
    // Reads the active group explicitly, because a palette may hold other colours for disabled or
    // inactive widgets.
    EXPECT_EQ(ColorToRgb(c.color), palette.color(QPalette::Active, c.role).rgb()) << c.name;
  }
}

// Counts live font objects relative to the number at the start of each test. Every handle made
// here is passed to a TFont, which then has to delete it.
class FontLeakTest : public ::testing::Test {
 protected:
  HFONT Make(int escapement) {
    const LOGFONTA lf = PieceFont(14, escapement);
    return CreateFontIndirectA(&lf);
  }
  // Initialised when the fixture is constructed, before the test body creates a font, so objects
  // still alive from elsewhere do not disturb the counts.
  const int before = LiveFontObjects();
};

TEST_F(FontLeakTest, HandleReplacedTwiceLeavesOneLiveFont) {
  TFont font;
  font.SetHandle(Make(0));
  font.SetHandle(Make(1800));
  EXPECT_EQ(LiveFontObjects(), before + 1);
  EXPECT_EQ(font.Escapement(), 1800);
}

TEST_F(FontLeakTest, SettingTheSameHandleAgainKeepsIt) {
  TFont font;
  HFONT h = Make(0);
  font.SetHandle(h);
  // Replacing a handle deletes the old one, so an equal handle has to be recognised first;
  // otherwise the font would go on holding a deleted object.
  font.SetHandle(h);
  EXPECT_EQ(font.Handle(), h);
  EXPECT_EQ(LiveFontObjects(), before + 1);
}

TEST_F(FontLeakTest, DescribingTheFontAgainDeletesTheHandle) {
  struct Case {
    const char* name;
    // Lambdas without captures convert to this plain function pointer. Each one changes a single
    // property on a new font that holds a handle, so no setter can rely on another having dropped
    // it.
    void (*change)(TFont&);
  } const cases[] = {
      {"size", [](TFont& f) { f.SetSize(10); }},
      {"height", [](TFont& f) { f.SetHeight(-16); }},
      {"name", [](TFont& f) { f.SetName("ＭＳ Ｐゴシック"); }},
      {"style", [](TFont& f) { f.SetStyle(fsBold); }},
      {"charset", [](TFont& f) { f.SetCharset(SHIFTJIS_CHARSET); }},
  };
  for (const Case& c : cases) {
    TFont font;
    font.SetHandle(Make(1800));
    c.change(font);
    EXPECT_EQ(font.Handle(), nullptr) << c.name;
    EXPECT_EQ(LiveFontObjects(), before) << c.name;
  }
}

TEST_F(FontLeakTest, DestroyingTheFontDeletesItsHandle) {
  {
    // The inner block ends the font's life before the count is taken.
    TFont font;
    font.SetHandle(Make(0));
  }
  EXPECT_EQ(LiveFontObjects(), before);
}

TEST(FontTest, SizeSetAfterHandleDrawsInTheDefaultFaceUprightAndNotBold) {
  TFont font;
  // Taken before any handle is set, to have the default face to compare with afterwards.
  const QFont plain = font.ToQFont();
  const LOGFONTA lf = PieceFont(14, 1800);
  font.SetHandle(CreateFontIndirectA(&lf));
  EXPECT_TRUE(font.ToQFont().bold());
  // Drops the whole description that came with the handle: face, bold weight and half turn. Ten
  // points at 96 dpi are 10 * 96 / 72 = 13.33, hence 13 pixels.
  font.SetSize(10);
  const QFont label = font.ToQFont();
  EXPECT_EQ(label.family(), plain.family());
  EXPECT_FALSE(label.bold());
  EXPECT_EQ(label.pixelSize(), 13);
  EXPECT_EQ(font.Escapement(), 0);
}

TEST(FontTest, PointSizesAreConvertedAtNinetySixDpi) {
  // Both directions round to nearest: 8 points give 10.67, so -11, and 11 pixels give back 8.25,
  // so 8. Cutting off instead would turn 13 pixels, 9.75 points, into 9.
  const int cases[][2] = {{8, -11}, {9, -12}, {10, -13}, {12, -16}, {24, -32}};
  for (const auto& c : cases) {
    TFont font;
    font.SetSize(c[0]);
    EXPECT_EQ(font.Height(), c[1]) << c[0] << " pt";
    EXPECT_EQ(font.Size(), c[0]) << c[0] << " pt";
  }
}

TEST(FontTest, NegativeHeightIsTheEmHeightInPixels) {
  TFont font;
  font.SetHeight(-19);
  EXPECT_EQ(font.ToQFont().pixelSize(), 19);
}

// A face measured by its ascent and descent (regular IPA Mincho) gets the largest size whose
// cell fits.
TEST(FontTest, PositiveHeightIsTheLargestCellNotAboveIt) {
  for (int cell : {12, 14, 20}) {
    // The normal weight matters: a bold request may go to another family, and the measurements
    // below are meant for the regular one.
    const LOGFONTA lf = PieceFont(cell, 0, FW_NORMAL);
    TFont font;
    font.SetHandle(CreateFontIndirectA(&lf));
    QFont f = font.ToQFont();
    ASSERT_EQ(f.family().toStdString(), "IPAPMincho");
    const QFontMetrics m(f);
    EXPECT_LE(m.ascent() + m.descent(), cell) << cell;
    // One pixel more must exceed the cell, which proves the chosen size is the largest that fits
    // and not merely a small enough one.
    f.setPixelSize(f.pixelSize() + 1);
    const QFontMetrics bigger(f);
    EXPECT_GT(bigger.ascent() + bigger.descent(), cell) << cell;
  }
}

// The Noto CJK faces report line spacing far taller than their em; their cell is the em itself.
TEST(FontTest, NotoCjkCellIsTheEm) {
  struct Case {
    const char* name;
    const char* face;
    int weight;
  } const cases[] = {
      {"bold piece font", "ＭＳ Ｐ明朝", FW_BOLD},
      {"serif", "Noto Serif CJK JP", FW_NORMAL},
      {"sans bold", "Noto Sans CJK JP", FW_BOLD},
  };
  // The canvas draws nothing here and just measures, so a tiny image will do. It is declared
  // before the canvas that points to it and so outlives it.
  QImage image(8, 8, QImage::Format_RGB32);
  TCanvas canvas(&image);
  for (const Case& c : cases) {
    // A search limited to position 0 tests for the prefix. Without these faces the request maps
    // elsewhere, where the cell follows other rules, so the case is passed over.
    if (MapFaceName(c.face, c.weight).rfind("Noto", 0) != 0) continue;  // not installed here
    for (int cell : {12, 14, 20}) {
      LOGFONTA lf = PieceFont(cell, 0, c.weight);
      // Replaces the face that PieceFont wrote; a name added to the table must fit the array
      // together with its terminating zero.
      std::strcpy(lf.lfFaceName, c.face);
      canvas.Font()->SetHandle(CreateFontIndirectA(&lf));
      EXPECT_EQ(canvas.TextHeight("銀"), cell) << c.name;
      EXPECT_EQ(canvas.Font()->ToQFont().pixelSize(), cell) << c.name;
      EXPECT_EQ(canvas.TextWidth("銀"), cell) << c.name;
    }
  }
}

TEST(FontTest, DefaultCanvasFontIsAnInstalledJapaneseGothicNotBold) {
  TFont font;
  const QFont f = font.ToQFont();
  EXPECT_FALSE(f.bold());
  EXPECT_EQ(QFontInfo(f).family(), QString::fromUtf8(MapFaceName("ＭＳ Ｐゴシック").c_str()));
  EXPECT_TRUE(QFontMetrics(f).inFont(QChar(0x4E00)));  // 一
}

TEST(FaceTest, UninstalledFacesMapToInstalledFacesOfTheirStyle) {
  struct Case {
    const char* name;
    const char* face;
    const char* preferred;
    const char* fallback;
  } const cases[] = {
      {"proportional mincho", "ＭＳ Ｐ明朝", "IPAPMincho", "Noto Serif CJK JP"},
      {"proportional gothic", "ＭＳ Ｐゴシック", "IPAPGothic", "Noto Sans CJK JP"},
      {"unknown face", "No Such Face 123", "IPAPGothic", "Noto Sans CJK JP"},
      {"empty face", "", "IPAPGothic", "Noto Sans CJK JP"},
  };
  for (const Case& c : cases) {
    const std::string mapped = MapFaceName(c.face, FW_NORMAL);
    // Leaving the weight out must mean the normal weight.
    EXPECT_EQ(MapFaceName(c.face), mapped) << c.name;
    EXPECT_TRUE(mapped == c.preferred || mapped == c.fallback) << c.name << ": " << mapped;
    EXPECT_TRUE(QFontDatabase::hasFamily(QString::fromUtf8(mapped.c_str()))) << c.name;
  }
}

// A family that is not installed has no styles, so it yields false, and callers need no separate
// check. The limit of 600 matches the table below, where 600 counts as bold and 500 does not.
bool HasRealBold(const char* family) {
  for (const QString& style : QFontDatabase::styles(QString::fromUtf8(family))) {
    if (QFontDatabase::weight(QString::fromUtf8(family), style) >= 600) return true;
  }
  return false;
}

// IPA faces have no bold face; bold requests go to a face that has one, where installed.
TEST(FaceTest, BoldRequestsPreferAFaceWithARealBold) {
  struct Case {
    const char* name;
    const char* face;
    int weight;
    const char* withBold;
    const char* regular;
  } const cases[] = {
      {"bold mincho", "ＭＳ Ｐ明朝", FW_BOLD, "Noto Serif CJK JP", "ＭＳ Ｐ明朝"},
      {"semibold mincho", "ＭＳ 明朝", 600, "Noto Serif CJK JP", "ＭＳ 明朝"},
      {"bold gothic", "ＭＳ Ｐゴシック", FW_BOLD, "Noto Sans CJK JP", "ＭＳ Ｐゴシック"},
      {"medium mincho stays regular", "ＭＳ Ｐ明朝", 500, "IPAPMincho", "ＭＳ Ｐ明朝"},
  };
  for (const Case& c : cases) {
    const std::string mapped = MapFaceName(c.face, c.weight);
    if (HasRealBold(c.withBold)) {
      EXPECT_EQ(mapped, c.withBold) << c.name;
    } else {
      EXPECT_EQ(mapped, MapFaceName(c.regular)) << c.name;
    }
  }
}

TEST(FaceTest, InstalledFaceIsKept) {
  // value(0) yields an empty string when there are no families, so the assertion reports a machine
  // without fonts instead of reading past the list.
  const QString family = QFontDatabase::families().value(0);
  ASSERT_FALSE(family.isEmpty());
  EXPECT_EQ(MapFaceName(family.toStdString()), family.toStdString());
}

TEST(FaceTest, MappedMinchoIsReallyUsedForDrawing) {
  for (int weight : {FW_NORMAL, FW_BOLD}) {
    const LOGFONTA lf = PieceFont(14, 0, weight);
    TFont font;
    font.SetHandle(CreateFontIndirectA(&lf));
    // QFontInfo tells which family Qt really picked, while the QFont would just repeat the
    // requested name and hide a substitution.
    EXPECT_EQ(QFontInfo(font.ToQFont()).family().toStdString(), MapFaceName("ＭＳ Ｐ明朝", weight))
        << weight;
  }
}

TEST(FaceTest, BoldPieceFontIsDrawnFromARealBoldFace) {
  if (!HasRealBold("Noto Serif CJK JP")) GTEST_SKIP() << "Noto Serif CJK JP Bold not installed";
  const LOGFONTA lf = PieceFont(14, 0);
  TFont font;
  font.SetHandle(CreateFontIndirectA(&lf));
  const QFontInfo drawn(font.ToQFont());
  EXPECT_EQ(drawn.family().toStdString(), "Noto Serif CJK JP");
  // The style name shows that the weight comes from the family's own bold face, not from a regular
  // one thickened while drawing.
  EXPECT_EQ(drawn.styleName().toStdString(), "Bold");
}

TEST(BitmapTest, ResizingKeepsThePictureAndWhitensNewPixels) {
  TBitmap b;
  b.SetWidth(10);
  // With no height yet there can be no image, as a QImage with a zero side is null and reports no
  // width. The bitmap must still remember the 10 until SetHeight follows.
  EXPECT_EQ(b.Width(), 10);
  EXPECT_EQ(b.Height(), 0);
  b.SetHeight(8);
  EXPECT_EQ(b.Image().width(), 10);
  EXPECT_EQ(b.Image().height(), 8);
  b.Canvas()->Brush()->SetColor(kRedColor);
  b.Canvas()->FillRect(Rect(0, 0, 10, 8));
  // Widening from 10 to 12 columns: column 9 keeps its red and column 10, the first new one, must
  // be white.
  b.SetWidth(12);
  EXPECT_EQ(b.Image().pixel(9, 7), kRed);
  EXPECT_EQ(b.Image().pixel(10, 7), kWhite);
}

}  // namespace
