#include "tk/pixels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>

bool Is32Bit(const QImage& image) {
  return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
}

Pixels PixelsOf(QImage* image) {
  if (!image || image->isNull() || !Is32Bit(*image)) return {};
  return {reinterpret_cast<std::uint32_t*>(image->bits()), image->bytesPerLine() / 4,
          image->width(), image->height()};
}

namespace {

// wchar_t is 32 bits here, so the C library's wide fill, built for the vector width of the
// processor it runs on, writes a long run of one colour; a short one, such as the pixel a line
// leaves in each row, is quicker as a loop than as a call.
void FillRow(std::uint32_t* row, qsizetype n, std::uint32_t argb) {
  static_assert(sizeof(wchar_t) == sizeof(std::uint32_t), "a wide character holds a pixel");
  if (n >= 16) {
    std::wmemset(reinterpret_cast<wchar_t*>(row), static_cast<wchar_t>(argb),
                 static_cast<std::size_t>(n));
    return;
  }
  for (qsizetype i = 0; i < n; ++i) row[i] = argb;
}

// In blocks of eight, which the compiler turns into vector copies even at -O2, where a loop of
// unknown length stays scalar.
void CopyRow(std::uint32_t* out, const std::uint32_t* in, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint32_t block[8];  // read all before writing: the compiler cannot rule out overlap
    for (int k = 0; k < 8; ++k) block[k] = in[i + k] | 0xFF000000u;
    for (int k = 0; k < 8; ++k) out[i + k] = block[k];
  }
  for (; i < n; ++i) out[i] = in[i] | 0xFF000000u;
}

// Widens the span [x0, x1) of changed columns to a row [i0, i1) that differs: only the parts
// outside the span are searched, and only where they differ at all.
void Widen(const std::uint32_t* to, const std::uint32_t* from, int i0, int i1, int* x0, int* x1) {
  const auto differ = [to, from](int a, int b) {
    return a < b && std::memcmp(to + a, from + a, (b - a) * sizeof(std::uint32_t)) != 0;
  };
  if (differ(i0, std::min(*x0, i1))) {
    int a = i0;
    while (to[a] == from[a]) ++a;
    *x0 = a;
  }
  if (differ(std::max(*x1, i0), i1)) {
    int b = i1;
    while (to[b - 1] == from[b - 1]) --b;
    *x1 = b;
  }
}

}  // namespace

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

// Bresenham's line, with the pen's square at every point it passes.
void DrawLine(const Pixels& p, int x0, int y0, int x1, int y1, int width, std::uint32_t argb) {
  if (x0 == x1 && y0 == y1) return;
  if (y0 == y1) {  // the grid's lines: one run of rows
    FillArea(p, std::min(x0, x1 + width), y0, std::max(x0 + width, x1), y0 + width, argb);
    return;
  }
  if (x0 == x1) {
    FillArea(p, x0, std::min(y0, y1 + width), x0 + width, std::max(y0 + width, y1), argb);
    return;
  }
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (int cx = x0, cy = y0; cx != x1 || cy != y1;) {
    FillArea(p, cx, cy, cx + width, cy + width, argb);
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

TRect CopyPixels(const Pixels& out, const QImage& src, const TRect& dest, const TRect& source) {
  const auto* in = reinterpret_cast<const std::uint32_t*>(src.constBits());
  const qsizetype inStride = src.bytesPerLine() / 4;
  const int i0 = std::max({0, -source.Left, -dest.Left});
  const int i1 =
      std::min({dest.Right - dest.Left, src.width() - source.Left, out.width - dest.Left});
  const int j0 = std::max({0, -source.Top, -dest.Top});
  const int j1 =
      std::min({dest.Bottom - dest.Top, src.height() - source.Top, out.height - dest.Top});
  // An RGB32 image holds 0xffRRGGBB already: its rows are copied as they are.
  const bool opaque = src.format() == QImage::Format_RGB32;
  const std::size_t bytes = static_cast<std::size_t>(i1 - i0) * sizeof(std::uint32_t);
  // The changed pixels' bounds, [x0, x1) x [y0, y1).
  int x0 = i1, x1 = i0, y0 = j1, y1 = j0;
  for (int j = j0; j < j1 && i0 < i1; ++j) {
    std::uint32_t* to = out.bits + (dest.Top + j) * out.stride + dest.Left;
    const std::uint32_t* from = in + (source.Top + j) * inStride + source.Left;
    if (!opaque) {
      CopyRow(to + i0, from + i0, i1 - i0);
      x0 = i0;
      x1 = i1;
    } else if (std::memcmp(to + i0, from + i0, bytes) != 0) {
      Widen(to, from, i0, i1, &x0, &x1);
      std::memcpy(to + i0, from + i0, bytes);
    } else {
      continue;
    }
    y0 = std::min(y0, j);
    y1 = j + 1;
  }
  if (x1 <= x0 || y1 <= y0) return {};
  return Rect(dest.Left + x0, dest.Top + y0, dest.Left + x1, dest.Top + y1);
}
