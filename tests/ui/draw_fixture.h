#pragma once

#include <QImage>
#include <QRect>

#include "rules/sg_ban.h"
#include "tk/graphics.h"

// Pixel helpers over sgFlags' bitmap, colours compared without alpha.
QRgb Rgb(TColor color);
const QImage& BitmapImage();
QRgb PixelAt(int x, int y);
void FillBitmap(TColor color);

// The smallest rectangle of `region` holding every pixel that differs from `background`;
// empty when there is none.
QRect InkBox(const QImage& image, const QRect& region, TColor background);
// The rectangle of `region` holding every pixel of `color`; empty when there is none.
QRect ColorBox(const QImage& image, const QRect& region, TColor color);

// A piece created straight into a board square or a hand (square kInHand), owned by the board.
Koma* AddTestKoma(SgBan* ban, KomaKind kind, SquareIndex square, Side owner, bool promoted);

// Plays the moves of a short game with captures on both sides, a promoted rook, silver, lance,
// knight and pawns, and pieces in both hands; Sente is to move. False when a move is refused.
bool PlayMiddleGame(SgBan* ban);
