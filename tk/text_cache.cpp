#include "tk/text_cache.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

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

// A run of one row of a finished text whose pixels are all opaque (copied as they are) or all
// partly transparent (laid over the picture); transparent pixels belong to no run.
struct Span {
  int y, x0, x1;
  bool blend;
};

// A finished text: its pixels, with alpha 0 wherever it draws nothing (glyphs may overhang the
// cell), where they go relative to the text's point, and the runs that draw something.
struct RenderedText {
  QImage pixels;
  QPoint offset;
  std::vector<Span> spans;
};

std::vector<Span> SpansOf(const QImage& image) {
  std::vector<Span> spans;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    for (int x = 0, w = image.width(); x < w;) {
      const int alpha = qAlpha(row[x]);
      if (alpha == 0) {
        ++x;
        continue;
      }
      int end = x + 1;
      while (end < w && qAlpha(row[end]) != 0 && (qAlpha(row[end]) == 255) == (alpha == 255)) ++end;
      spans.push_back({y, x, end, alpha != 255});
      x = end;
    }
  }
  return spans;
}

RenderedText Render(const Cell& c, bool turned) {
  const int pad = std::max(2, c.height / 2);
  QImage upright(c.width + 2 * pad, c.height + 2 * pad, QImage::Format_ARGB32);
  upright.fill(Qt::transparent);
  {
    QPainter painter(&upright);
    DrawCell(painter, c, pad, pad);
  }
  // Half-turned text is the upright rendering turned pixel for pixel, so both read alike.
  if (turned) upright = upright.mirrored(true, true);
  const QPoint offset = turned ? QPoint(-c.width - pad, -c.height - pad) : QPoint(-pad, -pad);
  std::vector<Span> spans = SpansOf(upright);
  return {std::move(upright), offset, std::move(spans)};
}

// What a text is cached by: the resolved font (by address), the turn, the colours and the text.
using TextKey = std::tuple<const QFont*, bool, std::uint32_t, std::uint32_t, std::string_view>;
using KeptKey = std::tuple<const QFont*, bool, std::uint32_t, std::uint32_t, std::string>;

// Orders kept keys and looked-up ones alike, so a lookup copies no text.
struct KeyOrder {
  using is_transparent = void;
  static TextKey View(const TextKey& k) { return k; }
  static TextKey View(const KeptKey& k) {
    return {std::get<0>(k), std::get<1>(k), std::get<2>(k), std::get<3>(k), std::get<4>(k)};
  }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return View(a) < View(b);
  }
};

// Every piece is drawn with a font record of its own, but there are only a few dozen different
// texts: each is rendered once and then copied.
const RenderedText& CachedText(const TextKey& key) {
  static std::map<KeptKey, RenderedText, KeyOrder> cache;
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  if (cache.size() >= 4096) cache.clear();  // only a program that draws ever new texts gets here
  const auto& [font, turned, back, ink, text] = key;
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  RenderedText r = Render(MeasuredCell({s, *font, 0, 0, 0, back, ink}), turned);
  return cache.emplace(KeptKey(font, turned, back, ink, std::string(text)), std::move(r))
      .first->second;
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

// Copies the drawn pixels, run by run. Unsmoothed text has only opaque runs; smoothed glyphs
// that overhang the cell also have edge pixels in between, which are laid over the picture.
void Blit(const Pixels& out, const RenderedText& r, int x, int y) {
  const auto* in = reinterpret_cast<const std::uint32_t*>(r.pixels.constBits());
  const qsizetype inStride = r.pixels.bytesPerLine() / 4;
  const int left = x + r.offset.x(), top = y + r.offset.y();
  for (const Span& s : r.spans) {
    const int row = top + s.y;
    const int x0 = std::max(s.x0, -left), x1 = std::min(s.x1, out.width - left);
    if (row < 0 || row >= out.height || x0 >= x1) continue;
    const std::uint32_t* from = in + s.y * inStride;
    std::uint32_t* to = out.bits + row * out.stride + left;
    if (!s.blend) {
      std::memcpy(to + x0, from + x0, static_cast<std::size_t>(x1 - x0) * sizeof *to);
      continue;
    }
    for (int i = x0; i < x1; ++i) to[i] = Over(from[i], to[i]);
  }
}

}  // namespace

void DrawOpaqueText(QImage* target, std::string_view text, const QFont& font, int x, int y,
                    int escapement, std::uint32_t back, std::uint32_t ink) {
  if ((escapement == 0 || escapement == 1800) && Is32Bit(*target)) {
    const Pixels out = PixelsOf(target);
    if (out.bits) Blit(out, CachedText({&font, escapement == 1800, back, ink, text}), x, y);
    return;
  }
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  QPainter painter(target);
  painter.translate(x, y);
  if (escapement != 0) painter.rotate(-escapement / 10.0);
  DrawCell(painter, MeasuredCell({s, font, 0, 0, 0, back, ink}), 0, 0);
}
