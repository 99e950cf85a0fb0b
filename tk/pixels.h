#pragma once

// The pixel loops under the canvas, in device pixels (internal to the toolkit layer).

#include <QImage>

#include <cstdint>

#include "tk/canvas.h"

bool Is32Bit(const QImage& image);

// A 32-bit image's pixels, fetched once per operation: every bits() call checks for sharing.
struct Pixels {
  std::uint32_t* bits = nullptr;  // null: nothing to draw on
  qsizetype stride = 0;           // in pixels
  int width = 0, height = 0;
};

Pixels PixelsOf(QImage* image);

// Fills [l, r) x [t, b), clipped to the image.
void FillArea(const Pixels& p, int l, int t, int r, int b, std::uint32_t argb);
// A line drawn with a square pen `width` pixels wide that hangs right of and below each point
// it passes, from (x0, y0) up to but not including the end point's square.
void DrawLine(const Pixels& p, int x0, int y0, int x1, int y1, int width, std::uint32_t argb);
// Copies a same-sized rectangle between two different 32-bit images, clipped to both, making
// the copy opaque; the bounds of the pixels of `out` it changed (empty when none).
TRect CopyPixels(const Pixels& out, const QImage& src, const TRect& dest, const TRect& source);
