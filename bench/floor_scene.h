#pragma once

// The board's scene drawn as plain Qt does it at its best, the mark the drawing layer is held
// against: fonts made once, each distinct text rendered once into an image, then drawn. It draws
// what a redraw draws (the board with its pieces and labels, then each stand with its hand, Sente's
// piece on square (4, 8) selected), in device pixels at a pixel ratio.

#include <QImage>
#include <QPoint>
#include <memory>

#include "rules/sg_ban.h"

class FloorTexts;

class FloorPainter {
 public:
  explicit FloorPainter(double ratio);
  ~FloorPainter();
  FloorPainter(const FloorPainter&) = delete;
  FloorPainter& operator=(const FloorPainter&) = delete;

  // Draws the board at logical point `board` and the stands at `sente` and `gote`.
  void Draw(QImage* image, const SgBan& ban, QPoint board, QPoint sente, QPoint gote);

 private:
  std::unique_ptr<FloorTexts> texts;
};
