// Drawing at device pixel ratios other than 1: the same logical calls cover the scaled device
// pixels.
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "canvas_checks.h"
#include "tk/graphics.h"

namespace {

const double kRatios[] = {1, 1.25, 1.5, 1.75, 2, 3};

TEST(PixelRatioTest, LogicalSpansTileTheDevicePixels) {
  for (const double s : kRatios) {
    for (int l = -40; l < 40; ++l) {
      ASSERT_GE(DevicePixel(l + 1, s) - DevicePixel(l, s), 1) << s << " at " << l;
      for (int d = DevicePixel(l, s); d < DevicePixel(l + 1, s); ++d) {
        ASSERT_EQ(LogicalPixel(d, s), l) << s << " device " << d;
      }
    }
  }
  struct Case {
    double ratio;
    int logical, device, lineWidth;
  } const cases[] = {{1, 7, 7, 1}, {1.25, 2, 3, 1}, {1.5, 3, 5, 2}, {1.75, 3, 5, 2}, {3, 4, 12, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(DevicePixel(c.logical, c.ratio), c.device) << c.ratio;
    EXPECT_EQ(DeviceLineWidth(c.ratio), c.lineWidth) << c.ratio;
  }
}

TEST(PixelRatioTest, BitmapKeepsItsLogicalSizeAndHoldsDevicePixels) {
  for (const double s : kRatios) {
    TBitmap b;
    b.SetWidth(35);
    b.SetHeight(23);
    b.Canvas()->Brush()->SetColor(kRedColor);
    b.Canvas()->FillRect(Rect(0, 0, 35, 23));
    b.SetPixelRatio(s);
    EXPECT_EQ(b.Width(), 35);
    EXPECT_EQ(b.Height(), 23);
    EXPECT_EQ(b.PixelRatio(), s);
    EXPECT_EQ(b.Image().size(), QSize(DevicePixel(35, s), DevicePixel(23, s))) << s;
    const std::uint32_t corner = s == 1 ? kRed : kWhite;  // a new ratio starts a new picture
    EXPECT_EQ(b.Image().pixel(0, 0), corner);
    b.SetWidth(40);
    EXPECT_EQ(b.Image().width(), DevicePixel(40, s)) << s;
  }
}

// Fills, rectangles and lines against per-pixel loops over the scaled spans: a span [l, r)
// covers [round(l s), round(r s)), pen lines are round(s) thick from their scaled start.
TEST(PixelRatioTest, FillsRectanglesAndLinesCoverTheScaledSpans) {
  for (const double s : kRatios) {
    SCOPED_TRACE(s);
    TBitmap b;
    b.SetPixelRatio(s);
    b.SetWidth(31);
    b.SetHeight(21);
    TCanvas* c = b.Canvas();
    c->Brush()->SetColor(kBlueColor);
    c->FillRect(Rect(2, 3, 9, 7));
    c->Brush()->SetColor(kRedColor);
    c->Rectangle(11, 1, 24, 12);
    c->MoveTo(3, 16);
    c->LineTo(20, 16);
    c->MoveTo(27, 2);
    c->LineTo(27, 19);

    const auto d = [s](int l) { return DevicePixel(l, s); };
    const int w = DeviceLineWidth(s);
    const auto in = [](int v, int lo, int hi) { return v >= lo && v < hi; };
    QImage expect(d(31), d(21), QImage::Format_RGB32);
    for (int y = 0; y < expect.height(); ++y) {
      for (int x = 0; x < expect.width(); ++x) {
        std::uint32_t p = kWhite;
        if (in(x, d(2), d(9)) && in(y, d(3), d(7))) p = kBlue;
        if (in(x, d(11), d(24)) && in(y, d(1), d(12))) {
          const bool inner = in(x, d(11) + w, d(24) - w) && in(y, d(1) + w, d(12) - w);
          p = inner ? kRed : kBlack;
        }
        if (in(x, d(3), d(20)) && in(y, d(16), d(16) + w)) p = kBlack;
        if (in(x, d(27), d(27) + w) && in(y, d(2), d(19))) p = kBlack;
        expect.setPixel(x, y, p);
      }
    }
    EXPECT_EQ(b.Image(), expect);
  }
}

TEST(PixelRatioTest, CopyRectCopiesDevicePixelsAtTheSameRatio) {
  for (const double s : kRatios) {
    TBitmap from, to;
    for (TBitmap* b : {&from, &to}) {
      b->SetPixelRatio(s);
      b->SetWidth(20);
      b->SetHeight(20);
    }
    from.Canvas()->Brush()->SetColor(kRedColor);
    from.Canvas()->Rectangle(0, 0, 10, 10);
    to.Canvas()->CopyRect(Rect(5, 6, 15, 16), from.Canvas(), Rect(0, 0, 10, 10));
    // Pixel for pixel, not resampled. Where the destination rounds a pixel smaller than the
    // source, the pixels just inside its far edge are left out, so the outline along the
    // source's edges is whole on every side; where it rounds larger, its last pixels stay.
    const auto d = [s](int l) { return DevicePixel(l, s); };
    const int w = std::min(d(15) - d(5), d(10)), h = std::min(d(16) - d(6), d(10));
    const int line = DeviceLineWidth(s);
    for (int j = 0; j < h; ++j) {
      for (int i = 0; i < w; ++i) {
        const bool edge = i < line || i >= w - line || j < line || j >= h - line;
        ASSERT_EQ(to.Image().pixel(d(5) + i, d(6) + j), edge ? kBlack : kRed)
            << s << ": " << i << "," << j;
      }
    }
    EXPECT_EQ(to.Image().pixel(d(5) - 1, d(6)), kWhite) << s;
    EXPECT_EQ(to.Image().pixel(d(5), d(16)), kWhite) << s;
  }
}

// The cell (filled with the brush) stands at the scaled point, or ends there when turned, and
// is the scaled size of the logical cell; the glyph stays in it.
TEST(PixelRatioTest, TextCellStandsAtTheScaledPointOrTurnsAboutIt) {
  for (const double s : {1.5, 2.0, 3.0}) {
    for (const int escapement : {0, 1800}) {
      SCOPED_TRACE(std::to_string(s) + " " + std::to_string(escapement));
      TBitmap b;
      b.SetPixelRatio(s);
      b.SetWidth(80);
      b.SetHeight(60);
      TCanvas* c = b.Canvas();
      c->Brush()->SetColor(clWhite);
      c->FillRect(Rect(0, 0, 80, 60));
      const LOGFONTA lf = PieceFont(14, escapement);
      c->Font()->SetHandle(CreateFontIndirectA(&lf));
      c->Font()->SetColor(kRedColor);
      c->Brush()->SetColor(kBlueColor);
      c->TextOut(40, 30, "歩");
      const QRect cell = BoxOf(b.Image(), kBlue);
      const QPoint point(DevicePixel(40, s), DevicePixel(30, s));
      if (escapement == 0) {
        EXPECT_EQ(cell.topLeft(), point);
      } else {
        EXPECT_EQ(cell.bottomRight() + QPoint(1, 1), point);
      }
      EXPECT_NEAR(cell.height(), c->TextHeight("歩") * s, 1.0);
      EXPECT_NEAR(cell.width(), c->TextWidth("歩") * s, 2.0);
      const QRect ink = BoxOf(b.Image(), kRed);
      EXPECT_GE(ink.height(), cell.height() - 2 * DeviceLineWidth(s));
      EXPECT_TRUE(cell.adjusted(-2, -2, 2, 2).contains(ink));
    }
  }
}

// A font keeps what it resolved to; drawn again at another ratio, it must resolve anew.
TEST(PixelRatioTest, OneFontFollowsTheRatioItIsDrawnAt) {
  TBitmap b;
  b.SetWidth(40);
  b.SetHeight(40);
  TCanvas* c = b.Canvas();
  const LOGFONTA lf = PieceFont(14, 0);
  c->Font()->SetHandle(CreateFontIndirectA(&lf));
  for (const double s : {1.0, 2.0, 1.0, 3.0}) {
    b.SetPixelRatio(s);
    c->Brush()->SetColor(kBlueColor);
    c->TextOut(10, 10, "歩");
    EXPECT_EQ(BoxOf(b.Image(), kBlue).height(), DevicePixel(14, s)) << s;
  }
}

}  // namespace
