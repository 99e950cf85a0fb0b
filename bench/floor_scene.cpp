#include "bench/floor_scene.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QTransform>
#include <map>
#include <tuple>
#include <utility>

#include "tk/graphics.h"
#include "ui/sg_draw.h"
#include "ui/sg_flags.h"

namespace {

// A text's pixels with the place they go relative to its point: the opaque cell and any
// overhanging ink, premultiplied so that drawing it is Qt's fastest blend.
struct Sprite {
  QImage image;
  QPoint offset;
};

QFont FloorFont(const char* face, int pixels, bool bold, double ratio) {
  QFont font(QString::fromUtf8(face));
  font.setPixelSize(DevicePixel(pixels, ratio));
  font.setBold(bold);
  font.setKerning(false);
  font.setStyleStrategy(ratio > 1 ? QFont::PreferAntialias : QFont::NoAntialias);
  return font;
}

Sprite RenderSprite(const QFont& font, const char* text, bool turned, const QColor& back,
                    const QColor& ink) {
  const QString s = QString::fromUtf8(text);
  const QFontMetrics m(font);
  const bool em = font.family().startsWith(QLatin1String("Noto"));
  const int height = em ? font.pixelSize() : m.height();
  const int ascent = em ? font.pixelSize() - font.pixelSize() * 12 / 100 : m.ascent();
  const int width = m.horizontalAdvance(s), pad = height / 2 + 2;
  QImage image(width + 2 * pad, height + 2 * pad, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.fillRect(pad, pad, width, height, back);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(pad, pad + ascent, s);
  }
  QRect inked;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) != 0) inked |= QRect(x, y, 1, 1);
    }
  }
  image = image.copy(inked);
  if (turned) {
    const QPoint end(inked.right() + 1 - pad, inked.bottom() + 1 - pad);
    return {image.mirrored(true, true), -end};
  }
  return {image, inked.topLeft() - QPoint(pad, pad)};
}

}  // namespace

// The scene's fonts and the sprites of its texts, made on first use and then only looked up.
class FloorTexts {
 public:
  explicit FloorTexts(double ratio)
      : ratio(ratio),
        koma(FloorFont("Noto Serif CJK JP", 14, true, ratio)),
        nari(FloorFont("Noto Serif CJK JP", 12, true, ratio)),
        label(FloorFont("IPAPGothic", 13, false, ratio)) {}

  const Sprite& Get(const QFont& font, const char* text, bool turned, QRgb back, QRgb ink) {
    const auto key = std::make_tuple(&font, text, turned, back, ink);
    auto it = sprites.find(key);
    if (it != sprites.end()) return it->second;
    Sprite s = RenderSprite(font, text, turned, QColor::fromRgb(back), QColor::fromRgb(ink));
    return sprites.emplace(key, std::move(s)).first->second;
  }

  const double ratio;
  const QFont koma, nari, label;

 private:
  std::map<std::tuple<const QFont*, const char*, bool, QRgb, QRgb>, Sprite> sprites;
};

namespace {

class FloorScene {
 public:
  FloorScene(QImage* image, FloorTexts* texts) : painter(image), texts(*texts) {}

  // Draws what follows with its logical origin at `at`.
  void MoveTo(QPoint at) { painter.setTransform(QTransform::fromTranslate(D(at.x()), D(at.y()))); }

  int D(int logical) const { return DevicePixel(logical, texts.ratio); }
  void Fill(int l, int t, int r, int b, QRgb color) {
    painter.fillRect(QRect(D(l), D(t), D(r) - D(l), D(b) - D(t)), QColor::fromRgb(color));
  }
  // An outlined rectangle [l, r) x [t, b), as the board and the stands are drawn.
  void Box(int l, int t, int r, int b, QRgb fill) {
    const int w = DeviceLineWidth(texts.ratio);
    const QRect all(D(l), D(t), D(r) - D(l), D(b) - D(t));
    painter.fillRect(all, Qt::black);
    painter.fillRect(all.adjusted(w, w, -w, -w), QColor::fromRgb(fill));
  }
  // A grid line from (x, y) to `end`, one pen wide, hanging right of and below the points.
  void Line(int x, int y, int end, bool across) {
    const int w = DeviceLineWidth(texts.ratio);
    const QRect r =
        across ? QRect(D(x), D(y), D(end) - D(x), w) : QRect(D(x), D(y), w, D(end) - D(y));
    painter.fillRect(r, Qt::black);
  }
  void Text(const QFont& font, int x, int y, const char* text, bool turned, QRgb back, QRgb ink) {
    const Sprite& s = texts.Get(font, text, turned, back, ink);
    painter.drawImage(QPoint(D(x), D(y)) + s.offset, s.image);
  }

 private:
  QPainter painter;
  FloorTexts& texts;
};

void FloorBoard(FloorScene& f, const FloorTexts& t, const SgBan& ban, QRgb board) {
  const QRgb face = ColorToRgb(clBtnFace), light = ColorToRgb(cl3DLight);
  f.Fill(0, 0, kBitmapWidth, kBitmapHeight, face);
  f.Box(4, 40, 324, 360, board);
  for (int i = 0; i <= 9; ++i) {
    f.Line(20, 56 + 32 * i, 308, true);
    f.Line(20 + 32 * i, 56, 344, false);
  }
  for (int i = 0; i < 9; ++i) {
    f.Text(t.label, 292 - 32 * i, 24, kFileNumerals[i], false, light, 0xFF000000u);
    f.Text(t.label, 334, 72 + 32 * i, kRankNumerals[i], false, light, 0xFF000000u);
  }
  const SquareIndex selected = MakeSquare(4, 8);
  for (int x = 0; x < 9; ++x) {
    for (int y = 0; y < 9; ++y) {
      const Koma* koma = ban.KomaAt(MakeSquare(x, y));
      if (!koma) continue;
      const bool turned = koma->Owner() == Gote;
      const QRgb ink = MakeSquare(x, y) == selected ? 0xFFFFFFFFu : 0xFF000000u;
      const int cx = 276 - 32 * x, cy = 56 + 32 * y;
      if (koma->HasNariMark()) {
        const int mark = turned ? 28 : 4;
        f.Text(t.nari, cx + mark, cy + mark, kNariMark, turned, board, ink);
        f.Text(t.nari, cx + 16, cy + 16, koma->Name(), turned, board, ink);
      } else {
        const int at = turned ? 24 : 8;
        f.Text(t.koma, cx + at, cy + at, koma->Name(), turned, board, ink);
      }
    }
  }
}

void FloorDai(FloorScene& f, const FloorTexts& t, const MochiKoma& hand, QRgb board) {
  f.Box(0, 0, 32, 360, board);
  int i = 0;
  for (const Koma* koma : hand) {
    const bool turned = koma->Owner() == Gote;
    f.Text(t.koma, turned ? 24 : 8, turned ? 352 - 20 * i : 8 + 20 * i, kKomaNames[koma->Kind()],
           turned, board, 0xFF000000u);
    ++i;
  }
}

}  // namespace

FloorPainter::FloorPainter(double ratio) : texts(std::make_unique<FloorTexts>(ratio)) {}

FloorPainter::~FloorPainter() = default;

void FloorPainter::Draw(QImage* image, const SgBan& ban, QPoint board, QPoint sente, QPoint gote) {
  const QRgb back = ColorToRgb(kBanColor);
  FloorScene f(image, texts.get());
  f.MoveTo(board);
  FloorBoard(f, *texts, ban, back);
  f.MoveTo(sente);
  FloorDai(f, *texts, *ban.Mochi(Sente), back);
  f.MoveTo(gote);
  FloorDai(f, *texts, *ban.Mochi(Gote), back);
}
