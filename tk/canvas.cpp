#include "tk/canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>

#include "tk/pixel_ratio.h"
#include "tk/pixels.h"
#include "tk/text_cache.h"

TCanvas::TCanvas(QImage* target) : target(target) {}

int TCanvas::Device(int logical) const { return DevicePixel(logical, ratio); }

void TCanvas::FillRect(const TRect& r) {
  FillArea(PixelsOf(target), Device(r.Left), Device(r.Top), Device(r.Right), Device(r.Bottom),
           ColorToRgb(brush.Color()));
  if (changed) changed();
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (right - left >= 1 && bottom - top >= 1) {
    const Pixels px = PixelsOf(target);
    const std::uint32_t p = ColorToRgb(pen.Color());
    const int w = DeviceLineWidth(ratio);
    const int l = Device(left), t = Device(top), r = Device(right), b = Device(bottom);
    FillArea(px, l + w, t + w, r - w, b - w, ColorToRgb(brush.Color()));
    FillArea(px, l, t, r, t + w, p);
    FillArea(px, l, b - w, r, b, p);
    FillArea(px, l, t, l + w, b, p);
    FillArea(px, r - w, t, r, b, p);
  }
  if (changed) changed();
}

void TCanvas::MoveTo(int x, int y) {
  penX = x;
  penY = y;
}

void TCanvas::LineTo(int x, int y) {
  const Pixels px = PixelsOf(target);
  if (px.bits) {
    DrawLine(px, Device(penX), Device(penY), Device(x), Device(y), DeviceLineWidth(ratio),
             ColorToRgb(pen.Color()));
  }
  MoveTo(x, y);
  if (changed) changed();
}

void TCanvas::TextOut(int x, int y, const char* text) {
  if (target && !target->isNull() && text && *text) {
    DrawOpaqueText(target, text, font.Resolved(ratio), Device(x), Device(y), font.Escapement(),
                   ColorToRgb(brush.Color()), ColorToRgb(font.Color()));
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
  const double fromRatio = from->PixelRatio();
  const TRect out =
      Rect(Device(dest.Left), Device(dest.Top), Device(dest.Right), Device(dest.Bottom));
  const TRect in =
      Rect(DevicePixel(source.Left, fromRatio), DevicePixel(source.Top, fromRatio),
           DevicePixel(source.Right, fromRatio), DevicePixel(source.Bottom, fromRatio));
  const int w = out.Right - out.Left, h = out.Bottom - out.Top;
  const int inW = in.Right - in.Left, inH = in.Bottom - in.Top;
  // At a fractional ratio the same logical size can round to device sizes a pixel apart; that
  // pixel is left out rather than the whole picture resampled.
  const bool sameSize = (w == inW && h == inH) || (ratio == fromRatio && ratio != 1);
  if (sameSize && src != target && Is32Bit(*src) && Is32Bit(*target)) {
    const TRect fitted =
        Rect(out.Left, out.Top, out.Left + std::min(w, inW), out.Top + std::min(h, inH));
    CopyPixels(PixelsOf(target), *src, fitted, in);
  } else {
    const QImage copy = src->copy();  // the source may be the target itself
    QPainter painter(target);
    painter.drawImage(QRect(out.Left, out.Top, w, h), copy,
                      QRect(in.Left, in.Top, in.Right - in.Left, in.Bottom - in.Top));
  }
  if (changed) changed();
}
