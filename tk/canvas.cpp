#include "tk/canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <vector>

#include "tk/pixel_ratio.h"
#include "tk/pixels.h"
#include "tk/text_cache.h"

namespace {

// A run of pixels of one axis copied from `from` to `to`.
struct Run {
  int from, to, n;
};

// How `in` pixels go into `out`: one to one, but for a destination narrower than the source,
// whose last `edge` pixels take the source's last ones.
std::vector<Run> Runs(int out, int in, int edge) {
  if (out >= in || out <= edge) return {{0, 0, std::min(out, in)}};
  return {{0, 0, out - edge}, {in - edge, out - edge, edge}};
}

}  // namespace

TRect Union(const TRect& a, const TRect& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return Rect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
              std::max(a.Bottom, b.Bottom));
}

TCanvas::TCanvas(QImage* target) : target(target) {}

void TCanvas::Changed(const TRect& device) const {
  if (changed && !IsEmpty(device)) changed(device);
}

void TCanvas::ChangedAll() const {
  if (changed && target) changed(Rect(0, 0, target->width(), target->height()));
}

int TCanvas::DeviceX(int logical) const {
  return DevicePixel(logical + originX, ratio) - DevicePixel(originX, ratio);
}

int TCanvas::DeviceY(int logical) const {
  return DevicePixel(logical + originY, ratio) - DevicePixel(originY, ratio);
}

TRect TCanvas::DeviceRect(const TRect& r) const {
  return Rect(DeviceX(r.Left), DeviceY(r.Top), DeviceX(r.Right), DeviceY(r.Bottom));
}

void TCanvas::FillRect(const TRect& r) {
  const TRect d = DeviceRect(r);
  FillArea(PixelsOf(target), d.Left, d.Top, d.Right, d.Bottom, ColorToRgb(brush.Color()));
  ChangedAll();
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (right - left >= 1 && bottom - top >= 1) {
    const Pixels px = PixelsOf(target);
    const std::uint32_t p = ColorToRgb(pen.Color());
    const int w = DeviceLineWidth(ratio);
    const int l = DeviceX(left), t = DeviceY(top), r = DeviceX(right), b = DeviceY(bottom);
    FillArea(px, l + w, t + w, r - w, b - w, ColorToRgb(brush.Color()));
    FillArea(px, l, t, r, t + w, p);
    FillArea(px, l, b - w, r, b, p);
    FillArea(px, l, t, l + w, b, p);
    FillArea(px, r - w, t, r, b, p);
  }
  ChangedAll();
}

void TCanvas::MoveTo(int x, int y) {
  penX = x;
  penY = y;
}

void TCanvas::LineTo(int x, int y) {
  const Pixels px = PixelsOf(target);
  if (px.bits) {
    DrawLine(px, DeviceX(penX), DeviceY(penY), DeviceX(x), DeviceY(y), DeviceLineWidth(ratio),
             ColorToRgb(pen.Color()));
  }
  MoveTo(x, y);
  ChangedAll();
}

void TCanvas::TextOut(int x, int y, const char* text) {
  if (target && !target->isNull() && text && *text) {
    DrawOpaqueText(target, text, font.Resolved(ratio), DeviceX(x), DeviceY(y), font.Escapement(),
                   ColorToRgb(brush.Color()), ColorToRgb(font.Color()));
  }
  ChangedAll();
}

int TCanvas::TextWidth(const char* text) {
  return QFontMetrics(font.ToQFont()).horizontalAdvance(QString::fromUtf8(text ? text : ""));
}

int TCanvas::TextHeight(const char*) { return CellOf(font.ToQFont()).height; }

void TCanvas::CopyRect(const TRect& dest, TCanvas* from, const TRect& source) {
  QImage* src = from ? from->Image() : nullptr;
  if (!target || target->isNull() || !src || src->isNull()) return;
  const double fromRatio = from->PixelRatio();
  const TRect out = DeviceRect(dest);
  const TRect in = from->DeviceRect(source);
  const int w = out.Right - out.Left, h = out.Bottom - out.Top;
  const int inW = in.Right - in.Left, inH = in.Bottom - in.Top;
  // At a fractional ratio the same logical size can round to device sizes a pixel apart. The
  // picture is not resampled: a destination a pixel narrower leaves out the pixels just inside
  // the far edge, so that an outline along either edge survives; a wider one keeps its last
  // pixels as they were.
  const bool sameSize = (w == inW && h == inH) || (ratio == fromRatio && ratio != 1);
  // A copy that changes no pixel (a stand the click did not touch) asks for no repaint.
  if (sameSize && src != target && Is32Bit(*src) && Is32Bit(*target)) {
    const int edge = DeviceLineWidth(ratio);
    TRect drawn;
    for (const Run& x : Runs(w, inW, edge)) {
      for (const Run& y : Runs(h, inH, edge)) {
        drawn = Union(drawn, CopyPixels(PixelsOf(target), *src,
                                        Rect(out.Left + x.to, out.Top + y.to, out.Left + x.to + x.n,
                                             out.Top + y.to + y.n),
                                        Rect(in.Left + x.from, in.Top + y.from,
                                             in.Left + x.from + x.n, in.Top + y.from + y.n)));
      }
    }
    Changed(drawn);
  } else {
    const QImage copy = src->copy();  // the source may be the target itself
    QPainter(target).drawImage(QRect(out.Left, out.Top, w, h), copy,
                               QRect(in.Left, in.Top, in.Right - in.Left, in.Bottom - in.Top));
    Changed(out);
  }
}
