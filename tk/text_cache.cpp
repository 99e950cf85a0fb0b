#include "tk/text_cache.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "tk/font.h"
#include "tk/pixels.h"

namespace {

// One opaque text: its character cell and the two colours.
struct Cell {
  const QString& text;
  const QFont& font;
  int width, height, ascent;
  std::uint32_t back, ink;
};

bool Smoothed(const QFont& font) { return !(font.styleStrategy() & QFont::NoAntialias); }

void DrawCell(QPainter& painter, const Cell& c, int x, int y) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, Smoothed(c.font));
  painter.fillRect(QRect(x, y, c.width, c.height), QColor::fromRgb(c.back));
  painter.setFont(c.font);
  painter.setPen(QColor::fromRgb(c.ink));
  painter.drawText(QPoint(x, y + c.ascent), c.text);
}

// The cell with its size measured, which asks the font engine.
Cell MeasuredCell(const Cell& c) {
  const CellMetrics m = CellOf(c.font);
  return {c.text, c.font, QFontMetrics(c.font).horizontalAdvance(c.text), m.height, m.ascent,
          c.back, c.ink};
}

// A finished text: its pixels, with alpha 0 wherever it draws nothing (glyphs may overhang the
// cell), and where they go relative to the text's point.
struct RenderedText {
  QImage pixels;
  QPoint offset;
};

RenderedText Render(const Cell& c, bool turned) {
  const int pad = std::max(2, c.height / 2);
  QImage upright(c.width + 2 * pad, c.height + 2 * pad, QImage::Format_ARGB32);
  upright.fill(Qt::transparent);
  {
    QPainter painter(&upright);
    DrawCell(painter, c, pad, pad);
  }
  // Half-turned text is the upright rendering turned pixel for pixel, so both read alike.
  if (turned) return {upright.mirrored(true, true), QPoint(-c.width - pad, -c.height - pad)};
  return {upright, QPoint(-pad, -pad)};
}

// Every piece is drawn with a font of its own, but there are only a few dozen different texts:
// each is rendered once and then copied.
const RenderedText& CachedText(const Cell& c, bool turned) {
  using Key = std::tuple<QString, QString, bool, std::uint32_t, std::uint32_t>;
  static std::map<Key, RenderedText> cache;
  Key key{c.font.key(), c.text, turned, c.back, c.ink};
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  if (cache.size() >= 4096) cache.clear();  // only a program that draws ever new texts gets here
  return cache.emplace(std::move(key), Render(MeasuredCell(c), turned)).first->second;
}

// `in` laid over `out` with its alpha.
std::uint32_t Over(std::uint32_t in, std::uint32_t out) {
  const std::uint32_t a = in >> 24;
  std::uint32_t mixed = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t i = (in >> shift) & 0xFF, o = (out >> shift) & 0xFF;
    mixed |= ((i * a + o * (255 - a) + 127) / 255) << shift;
  }
  return mixed;
}

// Copies the drawn pixels. Unsmoothed text has only pixels of alpha 255 or 0; smoothed glyphs
// that overhang the cell also have edge pixels in between, which are laid over the picture.
void Blit(QImage* target, const RenderedText& r, int x, int y) {
  const Pixels out = PixelsOf(target);
  if (out.bits == nullptr) return;
  const QImage& in = r.pixels;
  const int left = x + r.offset.x(), top = y + r.offset.y();
  for (int j = std::max(0, -top); j < in.height() && top + j < out.height; ++j) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(in.constScanLine(j));
    const qsizetype line = (top + j) * out.stride + left;
    for (int i = std::max(0, -left); i < in.width() && left + i < out.width; ++i) {
      std::uint32_t& pixel = out.bits[line + i];
      const int alpha = qAlpha(row[i]);
      if (alpha == 255) pixel = row[i];
      if (alpha != 255 && alpha != 0) pixel = Over(row[i], pixel);
    }
  }
}

}  // namespace

void DrawOpaqueText(QImage* target, const QString& text, const QFont& font, int x, int y,
                    int escapement, std::uint32_t back, std::uint32_t ink) {
  // The size is measured only when the text is first rendered.
  const Cell cell{text, font, 0, 0, 0, back, ink};
  if ((escapement == 0 || escapement == 1800) && Is32Bit(*target)) {
    Blit(target, CachedText(cell, escapement == 1800), x, y);
    return;
  }
  QPainter painter(target);
  painter.translate(x, y);
  if (escapement != 0) painter.rotate(-escapement / 10.0);
  DrawCell(painter, MeasuredCell(cell), 0, 0);
}
