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

// Pixel rows of a 32-bit image, clipped to it.
struct Span {
  int left, top, right, bottom;
};

Span Clip(const QImage& image, int l, int t, int r, int b) {
  return {std::max(l, 0), std::max(t, 0), std::min(r, image.width()), std::min(b, image.height())};
}

void FillArea(QImage* image, int l, int t, int r, int b, std::uint32_t argb) {
  if (!image || image->isNull()) return;
  const Span s = Clip(*image, l, t, r, b);
  if (s.right <= s.left) return;
  uchar* bits = image->bits();
  const qsizetype stride = image->bytesPerLine();
  for (int y = s.top; y < s.bottom; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(bits + y * stride);
    std::fill(row + s.left, row + s.right, argb);
  }
}

void Plot(QImage* image, int x, int y, std::uint32_t argb) {
  if (x < 0 || y < 0 || x >= image->width() || y >= image->height()) return;
  reinterpret_cast<std::uint32_t*>(image->scanLine(y))[x] = argb;
}

bool Is32Bit(const QImage& image) {
  return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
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

// Half-turned text is the upright rendering turned pixel for pixel, so both read alike. The
// margin keeps glyph parts that overhang the cell.
void DrawTurnedCell(QImage* target, const Cell& c, int x, int y) {
  const int pad = std::max(2, c.height / 2);
  QImage upright(c.width + 2 * pad, c.height + 2 * pad, QImage::Format_ARGB32_Premultiplied);
  upright.fill(Qt::transparent);
  {
    QPainter painter(&upright);
    DrawCell(painter, c, pad, pad);
  }
  QPainter painter(target);
  painter.drawImage(QPoint(x - c.width - pad, y - c.height - pad), upright.mirrored(true, true));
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
  FillArea(target, r.Left, r.Top, r.Right, r.Bottom, ColorToRgb(brush.Color()));
  if (changed) changed();
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (right - left >= 1 && bottom - top >= 1) {
    const std::uint32_t p = ColorToRgb(pen.Color());
    FillArea(target, left + 1, top + 1, right - 1, bottom - 1, ColorToRgb(brush.Color()));
    FillArea(target, left, top, right, top + 1, p);
    FillArea(target, left, bottom - 1, right, bottom, p);
    FillArea(target, left, top, left + 1, bottom, p);
    FillArea(target, right - 1, top, right, bottom, p);
  }
  if (changed) changed();
}

void TCanvas::MoveTo(int x, int y) {
  penX = x;
  penY = y;
}

void TCanvas::LineTo(int x, int y) {
  if (target && !target->isNull()) {
    const std::uint32_t p = ColorToRgb(pen.Color());
    const int dx = std::abs(x - penX), sx = penX < x ? 1 : -1;
    const int dy = -std::abs(y - penY), sy = penY < y ? 1 : -1;
    int err = dx + dy;
    for (int cx = penX, cy = penY; cx != x || cy != y;) {
      Plot(target, cx, cy, p);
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
  MoveTo(x, y);
  if (changed) changed();
}

void TCanvas::TextOut(int x, int y, const char* text) {
  if (target && !target->isNull() && text && *text) {
    const QString s = QString::fromUtf8(text);
    const QFont f = font.ToQFont();
    const CellMetrics m = CellOf(f);
    const Cell cell{s,
                    f,
                    QFontMetrics(f).horizontalAdvance(s),
                    m.height,
                    m.ascent,
                    ColorToRgb(brush.Color()),
                    ColorToRgb(font.Color())};
    const int escapement = font.Escapement();
    if (escapement == 1800) {
      DrawTurnedCell(target, cell, x, y);
    } else {
      QPainter painter(target);
      painter.translate(x, y);
      if (escapement != 0) painter.rotate(-escapement / 10.0);
      DrawCell(painter, cell, 0, 0);
    }
  }
  if (changed) changed();
}

int TCanvas::TextWidth(const char* text) {
  return QFontMetrics(font.ToQFont()).horizontalAdvance(QString::fromUtf8(text ? text : ""));
}

int TCanvas::TextHeight(const char*) { return CellOf(font.ToQFont()).height; }

void TCanvas::CopyRect(const TRect& dest, TCanvas* from, const TRect& source) {
  QImage* src = from ? from->Image() : nullptr;
  if (!target || target->isNull() || !src || src->isNull()) return;
  const int w = dest.Right - dest.Left, h = dest.Bottom - dest.Top;
  if (w == source.Right - source.Left && h == source.Bottom - source.Top && src != target &&
      Is32Bit(*src) && Is32Bit(*target)) {
    for (int j = 0; j < h; ++j) {
      const int sy = source.Top + j, dy = dest.Top + j;
      if (sy < 0 || sy >= src->height() || dy < 0 || dy >= target->height()) continue;
      const auto* in = reinterpret_cast<const std::uint32_t*>(src->constScanLine(sy));
      auto* out = reinterpret_cast<std::uint32_t*>(target->scanLine(dy));
      for (int i = std::max({0, -source.Left, -dest.Left}); i < w; ++i) {
        const int sx = source.Left + i, dx = dest.Left + i;
        if (sx >= src->width() || dx >= target->width()) break;
        out[dx] = in[sx] | 0xFF000000u;
      }
    }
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
