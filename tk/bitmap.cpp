#include "tk/bitmap.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <utility>

#include "tk/pixel_ratio.h"
#include "tk/pixels.h"

TBitmap::TBitmap() : image(std::make_unique<QImage>()), canvas(image.get()) {}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return width; }
int TBitmap::Height() const { return height; }
void TBitmap::SetWidth(int w) { Resize(w, height); }
void TBitmap::SetHeight(int h) { Resize(width, h); }

void TBitmap::SetPixelRatio(double ratio) {
  if (!(ratio > 0) || ratio == canvas.PixelRatio()) return;
  canvas.SetPixelRatio(ratio);
  *image = QImage();  // the old pixels stand for other places at the new ratio
  Resize(width, height);
}

// Keeps the picture in the area both sizes share; new pixels are white.
void TBitmap::Resize(int w, int h) {
  width = std::max(0, w);
  height = std::max(0, h);
  const double ratio = canvas.PixelRatio();
  QImage resized(DevicePixel(width, ratio), DevicePixel(height, ratio), QImage::Format_RGB32);
  if (resized.isNull()) {
    *image = QImage();
    return;
  }
  resized.fill(0xFFFFFFFFu);
  if (!image->isNull()) {
    const TRect old = Rect(0, 0, image->width(), image->height());
    CopyPixels(PixelsOf(&resized), *image, old, old);
  }
  *image = std::move(resized);
}

bool TBitmap::SaveToPng(const std::string& path) const {
  return !image->isNull() && image->save(QString::fromUtf8(path.c_str()), "PNG");
}
