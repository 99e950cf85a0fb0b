#include "graphics.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <tuple>
#include <utility>

struct FontObject {
  LOGFONTA record;
};

namespace {

constexpr int kPixelsPerInch = 96;
constexpr int kPointsPerInch = 72;
const char kDefaultFace[] = "ＭＳ Ｐゴシック";
constexpr int kDefaultHeight = -12;
constexpr int kBoldWeight = 600;  // record weights from here up are drawn bold

int liveFonts = 0;

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
  const long long n = static_cast<long long>(a) * b;
  const long long q = (std::llabs(n) * 2 + std::llabs(c)) / (2LL * std::llabs(c));
  return static_cast<int>(((n < 0) != (c < 0)) ? -q : q);
}

std::uint32_t Rgb(int r, int g, int b) {
  return 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) |
         (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

// The desktop's colour for a system colour, or a fixed default before the application exists.
std::uint32_t SystemColor(TColor color) {
  struct Entry {
    TColor color;
    QPalette::ColorRole role;
    std::uint32_t fallback;
  };
  static const Entry kEntries[] = {
      {clBtnFace, QPalette::Button, Rgb(240, 240, 240)},
      {cl3DLight, QPalette::Midlight, Rgb(227, 227, 227)},
      {clMenu, QPalette::Window, Rgb(240, 240, 240)},
      {clWindowText, QPalette::WindowText, Rgb(0, 0, 0)},
  };
  for (const Entry& e : kEntries) {
    if (e.color != color) continue;
    if (!qGuiApp) return e.fallback;
    return QGuiApplication::palette().color(QPalette::Active, e.role).rgb() | 0xFF000000u;
  }
  return Rgb(0, 0, 0);
}

bool Installed(const QString& family) { return QFontDatabase::hasFamily(family); }

std::string FirstInstalled(std::initializer_list<const char*> faces) {
  for (const char* face : faces) {
    if (Installed(QString::fromUtf8(face))) return face;
  }
  return *faces.begin();
}

bool IsMincho(const std::string& face) {
  return face.find("明朝") != std::string::npos || face.find("Mincho") != std::string::npos ||
         face.find("MINCHO") != std::string::npos || face.find("mincho") != std::string::npos;
}

bool HasBoldFace(const QString& family) {
  for (const QString& style : QFontDatabase::styles(family)) {
    if (QFontDatabase::weight(family, style) >= QFont::DemiBold) return true;
  }
  return false;
}

// The IPA faces have no bold face; Qt would embolden them by smearing, which blots small kanji,
// so bold text prefers a face with a drawn bold.
std::string MapUncached(const std::string& face, bool bold) {
  if (!face.empty() && Installed(QString::fromUtf8(face.c_str()))) return face;
  const bool mincho = IsMincho(face);
  const char* boldFace = mincho ? "Noto Serif CJK JP" : "Noto Sans CJK JP";
  if (bold && HasBoldFace(QString::fromUtf8(boldFace))) return boldFace;
  if (mincho) return FirstInstalled({"IPAPMincho", "Noto Serif CJK JP", "IPAMincho"});
  return FirstInstalled({"IPAPGothic", "Noto Sans CJK JP", "IPAGothic"});
}

// What a font is drawn from, whether described by fields or by a font record.
struct FontDesc {
  std::string face;
  int height;
  int weight;
  bool italic;
  bool underline;
  bool strikeOut;

  auto Key() const { return std::tie(face, height, weight, italic, underline, strikeOut); }
  bool operator<(const FontDesc& o) const { return Key() < o.Key(); }
};

QFont BaseFont(const FontDesc& desc, int pixelSize) {
  QFont font(QString::fromUtf8(MapFaceName(desc.face, desc.weight).c_str()));
  font.setPixelSize(std::max(1, pixelSize));
  font.setWeight(desc.weight >= kBoldWeight ? QFont::Bold : QFont::Normal);
  font.setItalic(desc.italic);
  font.setUnderline(desc.underline);
  font.setStrikeOut(desc.strikeOut);
  font.setStyleStrategy(QFont::NoAntialias);
  font.setKerning(false);
  return font;
}

// A character cell: its height and where the baseline lies below its top, in pixels.
struct CellMetrics {
  int height;
  int ascent;
};

// The Noto CJK faces report line spacing (about 1.45 em) where the faces they stand in for
// report their em box; their cell is the ideographic em box, whose bottom lies 0.12 em below
// the baseline.
bool HasEmBoxCell(const QFont& font) {
  return font.family().startsWith(QLatin1String("Noto Serif CJK")) ||
         font.family().startsWith(QLatin1String("Noto Sans CJK"));
}

CellMetrics CellOf(const QFont& font) {
  if (HasEmBoxCell(font)) {
    const int em = font.pixelSize();
    return {em, em - em * 12 / 100};
  }
  const QFontMetrics m(font);
  return {m.ascent() + m.descent(), m.ascent()};
}

int CellHeight(const QFont& font) { return CellOf(font).height; }

// The largest pixel size whose character cell is not above `cell`.
int PixelSizeForCell(const FontDesc& desc, int cell) {
  int size = cell;
  while (size > 1 && CellHeight(BaseFont(desc, size)) > cell) --size;
  return size;
}

// Building a font and measuring its cell asks the font database, so each description is resolved
// once.
const QFont& ResolveFont(const FontDesc& desc) {
  static std::map<FontDesc, QFont> cache;
  auto it = cache.find(desc);
  if (it != cache.end()) return it->second;
  int pixels = 12;
  if (desc.height < 0) pixels = -desc.height;
  if (desc.height > 0) pixels = PixelSizeForCell(desc, desc.height);
  return cache.emplace(desc, BaseFont(desc, pixels)).first->second;
}

bool Is32Bit(const QImage& image) {
  return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
}

// A 32-bit image's pixels, fetched once per operation: every bits() call checks for sharing.
struct Pixels {
  std::uint32_t* bits = nullptr;  // null: nothing to draw on
  qsizetype stride = 0;           // in pixels
  int width = 0, height = 0;
};

Pixels PixelsOf(QImage* image) {
  if (!image || image->isNull() || !Is32Bit(*image)) return {};
  return {reinterpret_cast<std::uint32_t*>(image->bits()), image->bytesPerLine() / 4,
          image->width(), image->height()};
}

// Both rows go in blocks of eight, which the compiler turns into vector stores even at -O2,
// where a loop of unknown length stays scalar.
void FillRow(std::uint32_t* row, qsizetype n, std::uint32_t argb) {
  qsizetype i = 0;
  for (; i + 8 <= n; i += 8) {
    for (int k = 0; k < 8; ++k) row[i + k] = argb;
  }
  for (; i < n; ++i) row[i] = argb;
}

void CopyRow(std::uint32_t* out, const std::uint32_t* in, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint32_t block[8];  // read all before writing: the compiler cannot rule out overlap
    for (int k = 0; k < 8; ++k) block[k] = in[i + k] | 0xFF000000u;
    for (int k = 0; k < 8; ++k) out[i + k] = block[k];
  }
  for (; i < n; ++i) out[i] = in[i] | 0xFF000000u;
}

void FillArea(const Pixels& p, int l, int t, int r, int b, std::uint32_t argb) {
  l = std::max(l, 0);
  t = std::max(t, 0);
  r = std::min(r, p.width);
  b = std::min(b, p.height);
  if (!p.bits || r <= l || b <= t) return;
  if (l == 0 && r == p.width && p.stride == p.width) {  // whole rows: one run
    FillRow(p.bits + t * p.stride, (b - t) * p.stride, argb);
    return;
  }
  for (int y = t; y < b; ++y) FillRow(p.bits + y * p.stride + l, r - l, argb);
}

void Plot(const Pixels& p, int x, int y, std::uint32_t argb) {
  if (x < 0 || y < 0 || x >= p.width || y >= p.height) return;
  p.bits[y * p.stride + x] = argb;
}

// One opaque text: its character cell and the two colours.
struct Cell {
  const QString& text;
  const QFont& font;
  int width, height, ascent;
  std::uint32_t back, ink;
};

void DrawCell(QPainter& painter, const Cell& c, int x, int y) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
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

// Copies the drawn pixels (alpha 255; no antialiasing makes every pixel all or nothing).
void Blit(QImage* target, const RenderedText& r, int x, int y) {
  const Pixels out = PixelsOf(target);
  if (out.bits == nullptr) return;
  const QImage& in = r.pixels;
  const int left = x + r.offset.x(), top = y + r.offset.y();
  for (int j = std::max(0, -top); j < in.height() && top + j < out.height; ++j) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(in.constScanLine(j));
    const qsizetype line = (top + j) * out.stride;
    for (int i = std::max(0, -left); i < in.width() && left + i < out.width; ++i) {
      if (qAlpha(row[i]) == 255) out.bits[line + left + i] = row[i];
    }
  }
}

}  // namespace

std::uint32_t ColorToRgb(TColor color) {
  if (color < 0) return SystemColor(color);
  return Rgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

HFONT CreateFontIndirectA(const LOGFONTA* record) {
  if (!record) return nullptr;
  auto* font = new FontObject{*record};
  font->record.lfFaceName[LF_FACESIZE - 1] = '\0';
  ++liveFonts;
  return font;
}

void DeleteObject(HFONT font) {
  if (!font) return;
  --liveFonts;
  delete font;
}

int LiveFontObjects() { return liveFonts; }

std::string MapFaceName(const std::string& face, int weight) {
  static std::map<std::pair<std::string, bool>, std::string> cache;
  const std::pair<std::string, bool> key(face, weight >= kBoldWeight);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  return cache.emplace(key, MapUncached(key.first, key.second)).first->second;
}

// TFont

TFont::TFont() : name(kDefaultFace), height(kDefaultHeight) {}

TFont::~TFont() { DropHandle(); }

void TFont::DropHandle() {
  DeleteObject(handle);
  handle = nullptr;
}

void TFont::SetName(const std::string& face) {
  DropHandle();
  name = face;
}

int TFont::Size() const { return -MulDiv(height, kPointsPerInch, kPixelsPerInch); }

void TFont::SetSize(int points) { SetHeight(-MulDiv(points, kPixelsPerInch, kPointsPerInch)); }

void TFont::SetHeight(int h) {
  DropHandle();
  height = h;
}

void TFont::SetStyle(TFontStyles s) {
  DropHandle();
  style = s;
}

void TFont::SetCharset(std::uint8_t c) {
  DropHandle();
  charset = c;
}

void TFont::SetHandle(HFONT h) {
  if (h == handle) return;
  DropHandle();
  handle = h;
}

QFont TFont::ToQFont() const {
  if (handle) {
    const LOGFONTA& r = handle->record;
    return ResolveFont({r.lfFaceName, r.lfHeight, r.lfWeight, r.lfItalic != 0, r.lfUnderline != 0,
                        r.lfStrikeOut != 0});
  }
  return ResolveFont({name, height, (style & fsBold) ? FW_BOLD : FW_NORMAL, (style & fsItalic) != 0,
                      (style & fsUnderline) != 0, (style & fsStrikeOut) != 0});
}

int TFont::Escapement() const { return handle ? handle->record.lfEscapement : 0; }

// TCanvas

TCanvas::TCanvas(QImage* target) : target(target) {}

void TCanvas::FillRect(const TRect& r) {
  FillArea(PixelsOf(target), r.Left, r.Top, r.Right, r.Bottom, ColorToRgb(brush.Color()));
  if (changed) changed();
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (right - left >= 1 && bottom - top >= 1) {
    const Pixels px = PixelsOf(target);
    const std::uint32_t p = ColorToRgb(pen.Color());
    FillArea(px, left + 1, top + 1, right - 1, bottom - 1, ColorToRgb(brush.Color()));
    FillArea(px, left, top, right, top + 1, p);
    FillArea(px, left, bottom - 1, right, bottom, p);
    FillArea(px, left, top, left + 1, bottom, p);
    FillArea(px, right - 1, top, right, bottom, p);
  }
  if (changed) changed();
}

void TCanvas::MoveTo(int x, int y) {
  penX = x;
  penY = y;
}

namespace {

// Bresenham's line from (x0, y0) up to but not including (x1, y1).
void DrawLine(const Pixels& px, int x0, int y0, int x1, int y1, std::uint32_t argb) {
  if (x0 == x1 && y0 == y1) return;
  if (y0 == y1) {  // the grid's lines: one row run
    FillArea(px, std::min(x0, x1 + 1), y0, std::max(x0 + 1, x1), y0 + 1, argb);
    return;
  }
  if (x0 == x1) {
    FillArea(px, x0, std::min(y0, y1 + 1), x0 + 1, std::max(y0 + 1, y1), argb);
    return;
  }
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (int cx = x0, cy = y0; cx != x1 || cy != y1;) {
    Plot(px, cx, cy, argb);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      cx += sx;
    }
    if (e2 <= dx) {
      err += dx;
      cy += sy;
    }
  }
}

}  // namespace

void TCanvas::LineTo(int x, int y) {
  const Pixels px = PixelsOf(target);
  if (px.bits) DrawLine(px, penX, penY, x, y, ColorToRgb(pen.Color()));
  MoveTo(x, y);
  if (changed) changed();
}

void TCanvas::TextOut(int x, int y, const char* text) {
  if (target && !target->isNull() && text && *text) {
    const QString s = QString::fromUtf8(text);
    const QFont f = font.ToQFont();
    // The size is measured only when the text is first rendered.
    const Cell cell{s, f, 0, 0, 0, ColorToRgb(brush.Color()), ColorToRgb(font.Color())};
    const int escapement = font.Escapement();
    if ((escapement == 0 || escapement == 1800) && Is32Bit(*target)) {
      Blit(target, CachedText(cell, escapement == 1800), x, y);
    } else {
      QPainter painter(target);
      painter.translate(x, y);
      if (escapement != 0) painter.rotate(-escapement / 10.0);
      DrawCell(painter, MeasuredCell(cell), 0, 0);
    }
  }
  if (changed) changed();
}

int TCanvas::TextWidth(const char* text) {
  return QFontMetrics(font.ToQFont()).horizontalAdvance(QString::fromUtf8(text ? text : ""));
}

int TCanvas::TextHeight(const char*) { return CellOf(font.ToQFont()).height; }

namespace {

// Copies a same-sized rectangle between two different 32-bit images, clipped to both.
void CopyPixels(const Pixels& out, const QImage& src, const TRect& dest, const TRect& source) {
  const auto* in = reinterpret_cast<const std::uint32_t*>(src.constBits());
  const qsizetype inStride = src.bytesPerLine() / 4;
  const int i0 = std::max({0, -source.Left, -dest.Left});
  const int i1 =
      std::min({dest.Right - dest.Left, src.width() - source.Left, out.width - dest.Left});
  const int j0 = std::max({0, -source.Top, -dest.Top});
  const int j1 =
      std::min({dest.Bottom - dest.Top, src.height() - source.Top, out.height - dest.Top});
  for (int j = j0; j < j1 && i0 < i1; ++j) {
    CopyRow(out.bits + (dest.Top + j) * out.stride + dest.Left + i0,
            in + (source.Top + j) * inStride + source.Left + i0, i1 - i0);
  }
}

}  // namespace

void TCanvas::CopyRect(const TRect& dest, TCanvas* from, const TRect& source) {
  QImage* src = from ? from->Image() : nullptr;
  if (!target || target->isNull() || !src || src->isNull()) return;
  const int w = dest.Right - dest.Left, h = dest.Bottom - dest.Top;
  if (w == source.Right - source.Left && h == source.Bottom - source.Top && src != target &&
      Is32Bit(*src) && Is32Bit(*target)) {
    CopyPixels(PixelsOf(target), *src, dest, source);
  } else {
    const QImage copy = src->copy();  // the source may be the target itself
    QPainter painter(target);
    painter.drawImage(
        QRect(dest.Left, dest.Top, w, h), copy,
        QRect(source.Left, source.Top, source.Right - source.Left, source.Bottom - source.Top));
  }
  if (changed) changed();
}

// TBitmap

TBitmap::TBitmap() : image(std::make_unique<QImage>()), canvas(image.get()) {}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return width; }
int TBitmap::Height() const { return height; }
void TBitmap::SetWidth(int w) { Resize(w, height); }
void TBitmap::SetHeight(int h) { Resize(width, h); }

// Keeps the picture in the area both sizes share; new pixels are white.
void TBitmap::Resize(int w, int h) {
  width = std::max(0, w);
  height = std::max(0, h);
  QImage resized(width, height, QImage::Format_RGB32);
  if (resized.isNull()) {
    *image = QImage();
    return;
  }
  resized.fill(0xFFFFFFFFu);
  if (!image->isNull()) {
    TCanvas into(&resized);
    into.CopyRect(Rect(0, 0, image->width(), image->height()), &canvas,
                  Rect(0, 0, image->width(), image->height()));
  }
  *image = std::move(resized);
}

bool TBitmap::SaveToPng(const std::string& path) const {
  return !image->isNull() && image->save(QString::fromUtf8(path.c_str()), "PNG");
}
