// One full redraw of the board and both stands into the off-screen bitmap, and the same scene
// drawn with plain Qt, so the drawing layer's own cost shows. Position 0 is the initial one
// (40 pieces on the board), position 1 a middle game with pieces in both hands; the redraw runs
// at device pixel ratios 1 and 2.
// - BM_Floor draws the scene as plain Qt does it at its best: fonts made once, each distinct
//   text rendered once into an image, then copied. BM_Redraw is held against it.
// - BM_BareQPainter draws it with a QPainter call per text, building each piece's QFont and
//   QFontMetrics every frame, as a naive program would.
// The canvas's pixel operations of a redraw are also timed on their own.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <memory>

#include "bench/floor_scene.h"
#include "bench/range.h"
#include "tests/ui/draw_fixture.h"
#include "ui/sg_draw.h"
#include "ui/sg_flags.h"

namespace {

std::unique_ptr<SgBan> MakePosition(int which) {
  auto ban = std::make_unique<SgBan>();
  if (which == 1 && !PlayMiddleGame(ban.get())) std::abort();
  return ban;
}

// Arguments: the position, and the device pixel ratio drawn at.
void BM_Redraw(benchmark::State& state) {
  auto ban = MakePosition(static_cast<int>(state.range(0)));
  sgFlags.SelectBanSquare(MakeSquare(4, 8));
  sgFlags.Bitmap()->SetPixelRatio(static_cast<double>(state.range(1)));
  for (auto _ : state) {
    DrawBan();
    DrawBanKoma(*ban);
    ClearDai();
    DrawMochiKoma(*ban, Sente);
    ClearDai();
    DrawMochiKoma(*ban, Gote);
  }
  benchmark::DoNotOptimize(sgFlags.Bitmap()->Image().constBits());
  sgFlags.Bitmap()->SetPixelRatio(1);
}
BENCHMARK(BM_Redraw)
    ->ArgNames({"position", "ratio"})
    ->ArgsProduct({{0, 1}, {1, 2}})
    ->Apply(WithRange)
    ->Unit(benchmark::kMicrosecond);

// Arguments as BM_Redraw's.
void BM_Floor(benchmark::State& state) {
  auto ban = MakePosition(static_cast<int>(state.range(0)));
  const double ratio = static_cast<double>(state.range(1));
  QImage image(DevicePixel(kBitmapWidth, ratio), DevicePixel(kBitmapHeight, ratio),
               QImage::Format_RGB32);
  FloorPainter floor(ratio);
  for (auto _ : state) floor.Draw(&image, *ban, {}, {}, {});
  benchmark::DoNotOptimize(image.constBits());
}
BENCHMARK(BM_Floor)
    ->ArgNames({"position", "ratio"})
    ->ArgsProduct({{0, 1}, {1, 2}})
    ->Apply(WithRange)
    ->Unit(benchmark::kMicrosecond);

// ---- Bare QPainter calls, a font and its metrics made for every text.

QColor Color(TColor color) { return QColor::fromRgb(ColorToRgb(color)); }

QFont BareFont(const char* face, int pixels, bool bold) {
  QFont font(QString::fromUtf8(face));
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// An opaque text cell at (x, y), turned half round about that point when asked. The piece
// face's cell is its em box, the label face's its ascent and descent.
void BareText(QPainter& p, const QFont& font, int x, int y, const char* text, bool turned,
              const QColor& back, const QColor& ink) {
  const QString s = QString::fromUtf8(text);
  const QFontMetrics m(font);
  const bool em = font.family().startsWith(QLatin1String("Noto"));
  const int height = em ? font.pixelSize() : m.height();
  const int ascent = em ? font.pixelSize() - font.pixelSize() * 12 / 100 : m.ascent();
  p.save();
  p.translate(x, y);
  if (turned) p.rotate(180);
  p.fillRect(0, 0, m.horizontalAdvance(s), height, back);
  p.setFont(font);
  p.setPen(ink);
  p.drawText(0, ascent, s);
  p.restore();
}

void BareKoma(QPainter& p, const SgBan& ban, const QColor& back) {
  for (int x = 0; x < 9; ++x) {
    for (int y = 0; y < 9; ++y) {
      const Koma* koma = ban.KomaAt(MakeSquare(x, y));
      if (!koma) continue;
      const bool turned = koma->Owner() == Gote;
      const bool nari = koma->HasNariMark();
      const QFont font = BareFont("Noto Serif CJK JP", nari ? 12 : 14, true);
      const int cx = 276 - 32 * x, cy = 56 + 32 * y;
      if (nari) {
        BareText(p, font, cx + (turned ? 28 : 4), cy + (turned ? 28 : 4), kNariMark, turned, back,
                 Qt::black);
        BareText(p, font, cx + 16, cy + 16, koma->Name(), turned, back, Qt::black);
      } else {
        BareText(p, font, cx + (turned ? 24 : 8), cy + (turned ? 24 : 8), koma->Name(), turned,
                 back, Qt::black);
      }
    }
  }
}

void BareDai(QPainter& p, const MochiKoma& hand, const QColor& back) {
  p.setPen(Qt::black);
  p.setBrush(back);
  p.drawRect(0, 0, 31, 359);
  int i = 0;
  for (const Koma* koma : hand) {
    const bool turned = koma->Owner() == Gote;
    const QFont font = BareFont("Noto Serif CJK JP", 14, true);
    BareText(p, font, turned ? 24 : 8, turned ? 352 - 20 * i : 8 + 20 * i, kKomaNames[koma->Kind()],
             turned, back, Qt::black);
    ++i;
  }
}

void BM_BareQPainter(benchmark::State& state) {
  auto ban = MakePosition(static_cast<int>(state.range(0)));
  QImage image(kBitmapWidth, kBitmapHeight, QImage::Format_RGB32);
  const QColor face = Color(clBtnFace), light = Color(cl3DLight), board = Color(kBanColor);
  for (auto _ : state) {
    QPainter p(&image);
    p.fillRect(0, 0, kBitmapWidth, kBitmapHeight, face);
    p.setPen(Qt::black);
    p.setBrush(board);
    p.drawRect(4, 40, 319, 319);
    for (int i = 0; i <= 9; ++i) {
      p.drawLine(20, 56 + 32 * i, 307, 56 + 32 * i);
      p.drawLine(20 + 32 * i, 56, 20 + 32 * i, 343);
    }
    const QFont labels = BareFont("IPAPGothic", 13, false);
    for (int i = 0; i < 9; ++i) {
      BareText(p, labels, 292 - 32 * i, 24, kFileNumerals[i], false, light, Qt::black);
      BareText(p, labels, 334, 72 + 32 * i, kRankNumerals[i], false, light, Qt::black);
    }
    BareKoma(p, *ban, board);
    BareDai(p, *ban->Mochi(Sente), board);
    BareDai(p, *ban->Mochi(Gote), board);
  }
  benchmark::DoNotOptimize(image.constBits());
}
BENCHMARK(BM_BareQPainter)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The pixel work of a redraw without its text: the whole-bitmap fill, the board and stand
// rectangles and the 20 grid lines.
void BM_CanvasPixels(benchmark::State& state) {
  TCanvas* c = sgFlags.Bitmap()->Canvas();
  for (auto _ : state) {
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(Rect(0, 0, kBitmapWidth, kBitmapHeight));
    c->Brush()->SetColor(kBanColor);
    c->Rectangle(4, 40, 324, 360);
    for (int i = 0; i <= 9; ++i) {
      c->MoveTo(20, 56 + 32 * i);
      c->LineTo(308, 56 + 32 * i);
      c->MoveTo(20 + 32 * i, 56);
      c->LineTo(20 + 32 * i, 344);
    }
    c->Rectangle(0, 0, 32, 360);
    c->Rectangle(0, 0, 32, 360);
  }
  benchmark::DoNotOptimize(sgFlags.Bitmap()->Image().constBits());
}
BENCHMARK(BM_CanvasPixels)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
