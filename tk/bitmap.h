#pragma once

#include <memory>
#include <string>

#include "tk/canvas.h"

class QImage;

// An off-screen colour bitmap (32-bit RGB). It needs no application object, so it can be made
// during static initialisation. Width and height are logical pixels; the image holds them at the
// bitmap's device pixel ratio (1 unless set). Resizing keeps the picture where old and new sizes
// overlap; new pixels are white. Changing the ratio starts a white picture.
class TBitmap {
 public:
  TBitmap();
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const;
  int Height() const;
  void SetWidth(int w);
  void SetHeight(int h);
  double PixelRatio() const { return canvas.PixelRatio(); }
  void SetPixelRatio(double ratio);
  TCanvas* Canvas() { return &canvas; }
  const QImage& Image() const { return *image; }
  bool SaveToPng(const std::string& path) const;

 private:
  void Resize(int w, int h);

  std::unique_ptr<QImage> image;
  TCanvas canvas;
  int width = 0;  // kept apart from the image: an image with one side 0 forgets the other
  int height = 0;
};
