#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>

// The smallest box holding every pixel of `color` in the image; empty when there is none.
inline QRect BoxOf(const QImage& image, std::uint32_t color) {
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == color) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}
