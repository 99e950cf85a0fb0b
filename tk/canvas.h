#pragma once

// The canvas: drawing onto an image in logical pixels. Drawing semantics the window code relies
// on, pixel for pixel at device pixel ratio 1:
// - Rectangle(l, t, r, b) outlines with the pen and fills with the brush; it covers x in [l, r)
//   and y in [t, b): the left and top edges are drawn, the right and bottom ones are not.
// - FillRect covers the same half-open area with the brush only.
// - LineTo draws from the pen position up to but not including the end point. No anti-aliasing.
// - TextOut is opaque: the text's character cell is first filled with the brush colour. The point
//   is the cell's top-left corner before rotation; escapement 1800 turns the text 180 degrees
//   about that point, so it lies above and left of it and reads upside down.
// At another ratio s the image holds device pixels and the same calls cover them: a logical span
// [l, r) covers [round(l·s), round(r·s)) (pixel_ratio.h), counted from the image's origin on the
// screen's grid when one is set (SetOrigin); pen lines and outlines are round(s)
// device pixels thick and still stop before their end point; text is rendered at s times its
// pixel size, its cell placed at, or turned about, the scaled point. Colours stay the same.

#include <functional>
#include <utility>

#include "tk/color.h"
#include "tk/font.h"

class QImage;

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

inline TRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }
inline bool IsEmpty(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }
// The smallest rectangle holding both; an empty one adds nothing.
TRect Union(const TRect& a, const TRect& b);

class TBrush {
 public:
  TColor Color() const { return color; }
  void SetColor(TColor c) { color = c; }

 private:
  TColor color = clWhite;
};

// Black, one pixel wide, solid; nothing in the program changes it.
class TPen {
 public:
  TColor Color() const { return color; }
  void SetColor(TColor c) { color = c; }

 private:
  TColor color = clBlack;
};

// Draws into an image it does not own. Fills, rectangles and lines need a 32-bit image (RGB32 or
// ARGB32) and leave others alone. `changed`, when set, is called after every drawing operation
// but a copy that changed no pixel, with the device pixels of the image that may have changed:
// the whole image, but for a copy, which gives the bounds of the pixels it changed (a paint box
// uses it to show just those again at once).
class TCanvas {
 public:
  explicit TCanvas(QImage* target);
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TBrush* Brush() { return &brush; }
  TFont* Font() { return &font; }
  TPen* Pen() { return &pen; }

  void FillRect(const TRect& r);
  void Rectangle(int left, int top, int right, int bottom);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void TextOut(int x, int y, const char* text);  // text is UTF-8
  // The logical size of the cell TextOut fills for `text` in the current font (needs the
  // application, as drawing text does).
  int TextWidth(const char* text);
  int TextHeight(const char* text);
  // Copies `source` rect of `from` onto `dest` of this canvas, pixel for pixel when both have
  // the same ratio; a destination that rounds a pixel narrower or shorter leaves out the pixels
  // just inside the source's far edge, so outlines along both edges stay.
  void CopyRect(const TRect& dest, TCanvas* from, const TRect& source);

  QImage* Image() const { return target; }
  void SetTarget(QImage* image) { target = image; }
  // Device pixels per logical pixel of the image; whoever owns the image sizes it to match.
  double PixelRatio() const { return ratio; }
  void SetPixelRatio(double r) { ratio = r; }
  // Where the image's top-left corner lies on the screen's logical grid: spans are rounded to
  // device pixels as the screen rounds them there (a paint box's picture lines up with the
  // pixels its widget covers). 0, 0 unless set; at whole ratios it changes nothing.
  void SetOrigin(int x, int y) {
    originX = x;
    originY = y;
  }
  int OriginX() const { return originX; }
  int OriginY() const { return originY; }
  void SetChanged(std::function<void(const TRect& device)> callback) {
    changed = std::move(callback);
  }

 private:
  int DeviceX(int logical) const;
  int DeviceY(int logical) const;
  TRect DeviceRect(const TRect& r) const;
  void Changed(const TRect& device) const;
  void ChangedAll() const;

  QImage* target;
  double ratio = 1;
  int originX = 0;
  int originY = 0;
  TBrush brush;
  TFont font;
  TPen pen;
  int penX = 0;
  int penY = 0;
  std::function<void(const TRect& device)> changed;
};
