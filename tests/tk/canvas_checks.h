#pragma once

// What the drawing tests share: the colours they draw with, as TColor and as the pixels they
// become, the piece font record, and the box that finds where a colour was drawn.

#include <QImage>
#include <QRect>
#include <cstdint>
#include <cstring>

#include "tk/graphics.h"

inline constexpr std::uint32_t kWhite = 0xFFFFFFFF;
inline constexpr std::uint32_t kBlack = 0xFF000000;
inline constexpr std::uint32_t kRed = 0xFFFF0000;
inline constexpr std::uint32_t kBlue = 0xFF0000FF;
inline constexpr TColor kRedColor = 0x0000FF;
inline constexpr TColor kBlueColor = 0xFF0000;

// The board's piece font: bold Mincho of `height` pixels, turned by `escapement` tenths of a
// degree.
inline LOGFONTA PieceFont(int height, int escapement, int weight = FW_BOLD) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfEscapement = escapement;
  lf.lfWeight = weight;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::strcpy(lf.lfFaceName, "ＭＳ Ｐ明朝");
  return lf;
}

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
