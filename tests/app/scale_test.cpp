// The window on screens with device pixel ratios other than 1: the pictures hold the screen's
// device pixels while clicks still give the logical positions. ScaleTest runs under
// QT_SCALE_FACTOR; ScreenChangeTest on two offscreen screens of ratios 1 and 2.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app_fixture.h"
#include "tests/ui/draw_fixture.h"
#include "ui/sg_draw.h"
#include "ui/sg_flags.h"

namespace {

const QImage& Picture(TPaintBox* box) { return *box->Canvas()->Image(); }

// The board as drawn at `ratio` from a fresh game (the initial position, nothing selected).
QImage FreshBoard(double ratio) {
  SgBan ban;
  sgFlags.Bitmap()->SetPixelRatio(ratio);
  DrawBan();
  DrawBanKoma(ban);
  return BitmapImage().copy(0, 0, DevicePixel(352, ratio), DevicePixel(361, ratio));
}

// The window's own texts: the side panel's labels, the status bar and the menu bar's titles.
std::vector<QWidget*> TextWidgets(TSgMainForm* form) {
  QMainWindow* window = form->Window();
  return {form->Title->Widget(), form->TurnLabel->Widget(),
          form->StatusBar1->Widget()->findChild<QLabel*>(), window->menuBar()};
}

// How many of a widget's pixels, as it shows on screen, are neither its background nor its ink:
// the grey edges of smoothed text. Of the menu bar, only the first title's inside counts.
int GreyPixels(QWidget* widget) {
  QRect area = widget->rect();
  if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
    area = bar->actionGeometry(bar->actions().first()).adjusted(2, 2, -2, -2);
  }
  const QImage image = widget->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
  const QRgb back = widget->palette().color(widget->backgroundRole()).rgb();
  const QRgb ink = widget->palette().color(widget->foregroundRole()).rgb();
  int grey = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      grey += p != back && p != ink;
    }
  }
  return grey;
}

class ScaleTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ratio = form->Ban->Widget()->devicePixelRatioF();
    const double wanted = qEnvironmentVariable("QT_SCALE_FACTOR", "0").toDouble();
    if (wanted == 0) GTEST_SKIP() << "runs under QT_SCALE_FACTOR";
    ASSERT_NEAR(ratio, wanted, 1e-4);
  }
  int D(int logical) const { return DevicePixel(logical, ratio); }
  int Width() const { return static_cast<int>(std::lround(ratio)); }  // round(ratio)

  // The longest run of the cursor's colour from `from` on by `step`, within 20 pixels.
  static int RunAcross(const QImage& image, QPoint from, QPoint step) {
    const QRgb blue = Rgb(kCursorColor);
    int longest = 0, run = 0;
    for (QPoint p = from; image.rect().contains(p) && p != from + 20 * step; p += step) {
      run = (image.pixel(p) & 0xFFFFFF) == blue ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    return longest;
  }
  void ExpectOutline(TPaintBox* box, int l, int t, int r, int b) const {
    const QImage& image = Picture(box);
    const int mx = D((l + r) / 2), my = D((t + b) / 2);
    EXPECT_GE(RunAcross(image, {D(l) - 3, my}, {1, 0}), 2) << "left";
    EXPECT_GE(RunAcross(image, {D(r) + 2, my}, {-1, 0}), 2) << "right";
    EXPECT_GE(RunAcross(image, {mx, D(t) - 3}, {0, 1}), 2) << "top";
    EXPECT_GE(RunAcross(image, {mx, D(b) + 2}, {0, -1}), 2) << "bottom";
    EXPECT_NE(image.pixel(mx, my) & 0xFFFFFF, Rgb(kCursorColor)) << "inside";
  }

  // Sends a left press and release at a device pixel of the box, as a mouse on that screen does.
  void ClickDevice(TPaintBox* box, int x, int y) {
    const QPointF at(x / ratio, y / ratio);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      const Qt::MouseButtons held =
          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
      QMouseEvent event(type, at, box->Widget()->mapToGlobal(at), Qt::LeftButton, held,
                        Qt::NoModifier);
      QApplication::sendEvent(box->Widget(), &event);
    }
  }

  double ratio = 1;
};

TEST_F(ScaleTest, WindowTextIsSmoothed) {
  QApplication::processEvents();
  for (QWidget* w : TextWidgets(form.get())) {
    EXPECT_FALSE(w->font().styleStrategy() & QFont::NoAntialias) << w->metaObject()->className();
    EXPECT_GT(GreyPixels(w), 0) << w->metaObject()->className();
  }
}

// Across the middle of each stand, as the window shows it: one outline at each side, round(ratio)
// pixels thick, the first on the stand's first device pixel and the last ending at most one
// pixel before its end, also where 32 times the ratio is not whole.
TEST_F(ScaleTest, EachStandOutlineIsOneLine) {
  QApplication::processEvents();
  const QImage shot = form->Window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (TPaintBox* dai : {form->Dai0, form->Dai1}) {
    const QPoint at = dai->Widget()->mapTo(form->Window(), QPoint(0, 200));
    const int first = D(at.x()), end = D(at.x() + 32), y = D(at.y());
    std::vector<std::pair<int, int>> runs;  // black runs: first pixel, length
    for (int x = first - 1; x <= end; ++x) {
      if ((shot.pixel(x, y) & 0xFFFFFF) != 0) continue;
      if (!runs.empty() && runs.back().first + runs.back().second == x) {
        ++runs.back().second;
      } else {
        runs.push_back({x, 1});
      }
    }
    SCOPED_TRACE(dai == form->Dai0 ? "Sente's stand" : "Gote's stand");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], std::make_pair(first, Width()));
    EXPECT_EQ(runs[1].second, Width());
    EXPECT_GE(runs[1].first + Width(), end - 1);
    EXPECT_LE(runs[1].first + Width(), end);
  }
}

// A box's picture holds the device pixels its widget covers in the window, which at a fractional
// ratio may be a pixel more or less than the scaled size.
TEST_F(ScaleTest, PicturesHaveTheScaledDeviceSize) {
  for (TPaintBox* box : {form->Ban, form->Dai0, form->Dai1}) {
    const QPoint at = box->Widget()->mapTo(form->Window(), QPoint(0, 0));
    const QSize covered(D(at.x() + box->Width()) - D(at.x()),
                        D(at.y() + box->Height()) - D(at.y()));
    EXPECT_EQ(Picture(box).size(), covered);
    EXPECT_LE(std::abs(covered.width() - D(box->Width())), 1);
    EXPECT_LE(std::abs(covered.height() - D(box->Height())), 1);
  }
  EXPECT_EQ(sgFlags.Bitmap()->Width(), 352);
  EXPECT_EQ(sgFlags.Bitmap()->Height(), 362);
  EXPECT_EQ(sgFlags.Bitmap()->Image().size(), QSize(D(352), D(362)));
}

// What the box shows on the screen is its picture, one device pixel to one, not resampled.
TEST_F(ScaleTest, BoxShowsItsPictureOnePixelToOne) {
  sgFlags.SelectBanSquare(MakeSquare(4, 8));  // seen only if the grab's paint redraws
  const QImage shown = form->Ban->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage& picture = Picture(form->Ban);
  const QSize both = shown.size().boundedTo(picture.size());
  EXPECT_GE(both.width(), D(352) - 1);
  EXPECT_GE(both.height(), D(361) - 1);
  EXPECT_EQ(shown.copy(QRect(QPoint(0, 0), both)), picture.copy(QRect(QPoint(0, 0), both)));
}

// One column down the leftmost file and one row along the top rank, both clear of the pieces:
// black exactly on the outline and grid lines, round(ratio) device pixels thick at their scaled
// positions, board colour between them.
TEST_F(ScaleTest, OutlineAndGridLinesHaveTheScaledThickness) {
  const QImage& board = Picture(form->Ban);
  const auto onLine = [this](int v, int first, int last) {
    if (v >= D(first) && v < D(first) + Width()) return true;  // outline left or top
    if (v >= D(last) - Width() && v < D(last)) return true;    // outline right or bottom
    for (int i = 0; i <= 9; ++i) {
      const int line = D((first == 4 ? 20 : 56) + 32 * i);
      if (v >= line && v < line + Width()) return true;
    }
    return false;
  };
  const int column = D(22), row = D(58);
  for (int y = D(40); y < D(360); ++y) {
    ASSERT_EQ(board.pixel(column, y) & 0xFFFFFF, onLine(y, 40, 360) ? 0u : Rgb(kBanColor))
        << "column " << column << ", y " << y;
  }
  for (int x = D(4); x < D(324); ++x) {
    ASSERT_EQ(board.pixel(x, row) & 0xFFFFFF, onLine(x, 4, 324) ? 0u : Rgb(kBanColor))
        << "row " << row << ", x " << x;
  }
  // The last lines stop before their end points: the grid's far corner stays board colour.
  EXPECT_EQ(board.pixel(D(308), D(344)) & 0xFFFFFF, Rgb(kBanColor));
  EXPECT_EQ(board.pixel(D(308) - 1, D(344)) & 0xFFFFFF, 0u);
  EXPECT_EQ(board.pixel(D(308), D(344) - 1) & 0xFFFFFF, 0u);

  const QImage& stand = Picture(form->Dai0);
  const int right = std::min(stand.width(), D(32));  // the picture may be a pixel narrower
  for (int x = 0; x < right; ++x) {
    const bool outline = x < Width() || x >= right - Width();
    EXPECT_EQ(stand.pixel(x, D(180)) & 0xFFFFFF, outline ? 0u : Rgb(kBanColor)) << x;
  }
}

// Sente's king: its ink is the scaled size of the 1x ink, but drawn anew at that size (with
// smoothed edges), not the 1x glyph with every pixel enlarged.
TEST_F(ScaleTest, PieceGlyphIsDrawnAtTheScaledSizeNotEnlarged) {
  const int cx = 148, cy = 312;  // square (4, 8)
  const QImage one = FreshBoard(1);
  const QRect ink1 = InkBox(one, QRect(cx + 1, cy + 1, 31, 31), kBanColor);
  const QImage& scaled = Picture(form->Ban);
  const QRect inside(D(cx) + Width(), D(cy) + Width(), D(cx + 32) - D(cx) - Width(),
                     D(cy + 32) - D(cy) - Width());
  const QRect ink = InkBox(scaled, inside, kBanColor);
  ASSERT_FALSE(ink1.isEmpty());
  EXPECT_NEAR(ink.height(), ink1.height() * ratio, 2 * ratio);
  EXPECT_NEAR(ink.width(), ink1.width() * ratio, 2 * ratio);

  int differing = 0, grey = 0;
  for (int y = ink.top(); y <= ink.bottom(); ++y) {
    for (int x = ink.left(); x <= ink.right(); ++x) {
      const QRgb p = scaled.pixel(x, y) & 0xFFFFFF;
      const QRgb enlarged = one.pixel(LogicalPixel(x, ratio), LogicalPixel(y, ratio)) & 0xFFFFFF;
      differing += p != enlarged;
      grey += p != 0 && p != Rgb(kBanColor);
    }
  }
  const int area = ink.width() * ink.height();
  EXPECT_GT(differing, area / 10) << "of " << area;
  EXPECT_GT(grey, area / 20) << "of " << area;
}

// The first and last device pixel of each logical pixel at the mappings' edges reach the
// handlers as that logical pixel, so they pick the same square or stand position as at 1x.
TEST_F(ScaleTest, ClicksAtScaledPositionsPickTheSameSquaresAndStandPositions) {
  QPoint got;
  const TMouseEvent record = [&got](TObject*, TMouseButton, TShiftState, int x, int y) {
    got = QPoint(x, y);
  };
  form->Ban->OnMouseDown = record;
  form->Dai0->OnMouseDown = record;
  form->Dai1->OnMouseDown = record;
  const auto expectEdges = [&](TPaintBox* box, int x, int y) {
    for (const int dx : {D(x), D(x + 1) - 1}) {
      for (const int dy : {D(y), D(y + 1) - 1}) {
        got = QPoint(-100, -100);
        ClickDevice(box, dx, dy);
        EXPECT_EQ(got, QPoint(x, y)) << "device " << dx << "," << dy;
      }
    }
  };
  for (const int x : {0, 19, 20, 51, 52, 307, 308, 351}) expectEdges(form->Ban, x, 200);
  for (const int y : {24, 25, 55, 56, 343, 344, 360}) expectEdges(form->Ban, 100, y);
  for (const int y : {0, 27, 28, 360}) expectEdges(form->Dai0, 16, y);
  for (const int y : {0, 332, 333, 352, 360}) expectEdges(form->Dai1, 16, y);
}

TEST_F(ScaleTest, MoveByClicksAtScaledSquareCentres) {
  const QPoint from = SquarePoint(6, 6), to = SquarePoint(6, 5);
  ClickDevice(form->Ban, D(from.x()), D(from.y()));
  EXPECT_EQ(sgFlags.SelectedSquare(), MakeSquare(6, 6));
  ClickDevice(form->Ban, D(to.x()), D(to.y()));
  ASSERT_NE(At(6, 5), nullptr);
  EXPECT_EQ(At(6, 5)->Kind(), FU);
  EXPECT_EQ(Game().Turn(), Gote);
}

// The keyboard's cursor at the scaled square and stand position: a closed outline of the cursor's
// colour, at least two device pixels thick on each side, across the middle of each side.
TEST_F(ScaleTest, CursorOutlineShowsOnEverySide) {
  QTest::keyClick(form->Ban->Widget(), Qt::Key_Right);  // to ４五
  ExpectOutline(form->Ban, 276 - 32 * 3 + 2, 56 + 32 * 4 + 2, 276 - 32 * 2 - 1, 56 + 32 * 5 - 1);
  QTest::keyClick(form->Ban->Widget(), Qt::Key_Tab);
  ExpectOutline(form->Dai0, 5, 5, 25, 25);
}

// Turned round, ４五 is drawn where ６五 is as designed, and Sente's stand, the first after the
// board, is the left one, which fills from the bottom.
TEST_F(ScaleTest, CursorOutlineShowsTurnedRound) {
  ChooseMenu("表示(&V)", "盤面反転(&F)");
  QTest::keyClick(form->Ban->Widget(), Qt::Key_Left);  // to ４五, drawn to the left of ５五
  ASSERT_EQ(sgFlags.CursorSquare(), MakeSquare(3, 4));
  ExpectOutline(form->Ban, 276 - 32 * 5 + 2, 56 + 32 * 4 + 2, 276 - 32 * 4 - 1, 56 + 32 * 5 - 1);
  QTest::keyClick(form->Ban->Widget(), Qt::Key_Tab);
  ExpectOutline(form->Dai1, 7, 335, 27, 355);
}

// The window moved to a screen of another ratio draws there at that ratio, and back again.
class ScreenChangeTest : public AppTest {
 protected:
  void MoveTo(QScreen* screen) {
    QMainWindow* window = form->Window();
    window->windowHandle()->setScreen(screen);
    window->move(screen->geometry().topLeft() + QPoint(20, 20));
    const double r = screen->devicePixelRatio();
    const QSize size(DevicePixel(352, r), DevicePixel(361, r));
    EXPECT_TRUE(QTest::qWaitFor([&] {
      QApplication::processEvents();
      return form->Ban->Widget()->devicePixelRatioF() == r && Picture(form->Ban).size() == size;
    }));
  }
};

TEST_F(ScreenChangeTest, MovedWindowDrawsAtTheNewRatio) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  ASSERT_EQ(screens.size(), 2) << "runs on the two offscreen screens of two_screens.json";
  ASSERT_EQ(screens[0]->devicePixelRatio(), 1);
  ASSERT_EQ(screens[1]->devicePixelRatio(), 2);
  const QImage before = Picture(form->Ban);
  ASSERT_EQ(before, FreshBoard(1));

  MoveTo(screens[1]);
  EXPECT_EQ(sgFlags.Bitmap()->PixelRatio(), 2);
  EXPECT_EQ(Picture(form->Ban), FreshBoard(2));
  EXPECT_EQ(Picture(form->Dai0).size(), QSize(64, 722));

  MoveTo(screens[0]);
  EXPECT_EQ(Picture(form->Ban), before);
}

// At ratio 1 the window's texts are drawn unsmoothed, as ever; on a screen of ratio 2 smoothed,
// and back at ratio 1 unsmoothed again.
TEST_F(ScreenChangeTest, WindowTextIsSmoothedOnlyAboveRatioOne) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  ASSERT_EQ(screens.size(), 2);
  for (QScreen* screen : {screens[0], screens[1], screens[0]}) {
    MoveTo(screen);
    QApplication::processEvents();
    const bool smoothed = screen->devicePixelRatio() > 1;
    for (QWidget* w : TextWidgets(form.get())) {
      SCOPED_TRACE(w->metaObject()->className());
      EXPECT_EQ(!(w->font().styleStrategy() & QFont::NoAntialias), smoothed);
      EXPECT_EQ(GreyPixels(w) > 0, smoothed);
    }
  }
}

}  // namespace

namespace {

// The window zoomed on a screen of ratio 1 is the designed window on a screen of the zoom's
// ratio: the same device pixels in the board and the stands, whatever the view shows.
class ZoomScreenTest : public AppTest {
 protected:
  void MoveTo(QScreen* screen) {
    QMainWindow* window = form->Window();
    window->windowHandle()->setScreen(screen);
    window->move(screen->geometry().topLeft() + QPoint(20, 20));
    const double r = screen->devicePixelRatio() * form->Zoom();
    EXPECT_TRUE(QTest::qWaitFor([&] {
      QApplication::processEvents();
      return form->Ban->Canvas()->PixelRatio() == r;
    }));
  }
  // The pictures of the board and both stands and what the board shows on screen; the client
  // area as the window shows it, and where its texts lie in it.
  struct Shot {
    std::vector<QImage> pictures;
    QImage client;
    std::vector<QRectF> texts;
  };
  Shot Take() {
    QApplication::processEvents();
    Shot shot;
    for (TPaintBox* box : {form->Ban, form->Dai0, form->Dai1})
      shot.pictures.push_back(Picture(box));
    shot.pictures.push_back(
        form->Ban->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32));
    QWidget* client = form->Window()->centralWidget();
    shot.client = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double r = shot.client.width() / static_cast<double>(client->width());
    for (const QLabel* text : client->findChildren<QLabel*>()) {
      if (!text->isVisible()) continue;
      const QRectF at(text->mapTo(client, QPoint(0, 0)), text->size());
      shot.texts.push_back(QRectF(at.topLeft() * r, at.size() * r));
    }
    return shot;
  }
  // The client area with the texts of both shots blanked: Qt sets a font of twice the size a
  // pixel here and there apart from the font at ratio 2, in its smoothing and its extent.
  static QImage WithoutTexts(QImage image, const Shot& a, const Shot& b) {
    image.setDevicePixelRatio(1);  // the rectangles are in its pixels
    QPainter blank(&image);
    for (const Shot* shot : {&a, &b}) {
      for (const QRectF& text : shot->texts) blank.fillRect(text, Qt::magenta);
    }
    return image;
  }
  // A view with every option on: turned round, the last move marked, the keys' cursor shown,
  // a piece in hand.
  void Play() {
    form->ChooseZoom(100);
    for (const auto& [from, to] : {std::pair{SquarePoint(6, 6), SquarePoint(6, 5)},
                                   {SquarePoint(2, 2), SquarePoint(2, 3)},
                                   {SquarePoint(7, 7), SquarePoint(1, 1)}}) {
      Click(form->Ban, from);
      Click(form->Ban, to);
    }
    QTest::keyClick(form->Ban->Widget(), Qt::Key_Left);
  }
};

TEST_F(ZoomScreenTest, ZoomedWindowDrawsAsTheDesignedOneAtThatRatio) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  ASSERT_EQ(screens.size(), 2) << "runs on the two offscreen screens of two_screens.json";
  for (const bool view : {false, true}) {
    SCOPED_TRACE(view ? "the view's options on" : "as designed");
    if (view) {
      Play();
      form->VF1->Click();
      form->VL1->Click();
    }
    form->ChooseZoom(100);
    MoveTo(screens[1]);
    const Shot atRatio = Take();
    MoveTo(screens[0]);
    form->ChooseZoom(200);
    const Shot zoomed = Take();
    ASSERT_EQ(zoomed.pictures.size(), atRatio.pictures.size());
    for (std::size_t i = 0; i < zoomed.pictures.size(); ++i) {
      EXPECT_EQ(zoomed.pictures[i].size(), atRatio.pictures[i].size()) << i;
      EXPECT_EQ(zoomed.pictures[i], atRatio.pictures[i]) << i;
    }
    ASSERT_EQ(zoomed.client.size(), atRatio.client.size());
    EXPECT_EQ(WithoutTexts(zoomed.client, zoomed, atRatio),
              WithoutTexts(atRatio.client, zoomed, atRatio));
  }
}

// Zoom and screen ratio multiply: the board is drawn at their product, as the board drawn at that
// ratio, where the window's rounding to whole pixels may add a row or column at the far edge; a
// click at a square's centre selects it.
TEST_F(ZoomScreenTest, BoardIsDrawnAtTheZoomTimesTheScreensRatio) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  ASSERT_EQ(screens.size(), 2);
  const std::pair<int, int> cases[] = {{0, 125}, {0, 150}, {1, 125}, {1, 150}, {1, 200}};
  for (const auto& [screen, percent] : cases) {
    const double s = screens[screen]->devicePixelRatio(), r = s * percent / 100.0;
    SCOPED_TRACE(std::to_string(percent) + "% at ratio " + std::to_string(s));
    form->ChooseZoom(100);
    sgFlags.ClearBanSelected();
    MoveTo(screens[screen]);
    form->ChooseZoom(percent);
    QApplication::processEvents();
    EXPECT_EQ(form->Ban->Canvas()->PixelRatio(), r);
    const QImage& picture = Picture(form->Ban);
    const QImage board = FreshBoard(r);
    EXPECT_LE(std::abs(picture.width() - board.width()), 1);
    EXPECT_LE(std::abs(picture.height() - board.height()), 1);
    const QRect both(QPoint(0, 0), picture.size().boundedTo(board.size()));
    EXPECT_EQ(picture.copy(both), board.copy(both));
    const QPoint centre = SquarePoint(6, 6);
    Click(form->Ban, QPoint(static_cast<int>(DevicePixel(centre.x(), r) / s),
                            static_cast<int>(DevicePixel(centre.y(), r) / s)));
    EXPECT_EQ(sgFlags.SelectedSquare(), MakeSquare(6, 6));
    EXPECT_TRUE(sgFlags.BanSelected());
  }
}

}  // namespace
