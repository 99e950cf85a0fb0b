#pragma once

#include <string>

#include "rules/sg_ban.h"
#include "tk/controls.h"
#include "tk/graphics.h"

// Drawing of the board and the piece stands into sgFlags' bitmap, and the screen geometry the
// input code needs. Squares are 32 pixels; the grid starts at (20, 56) in the board box; a hand
// shows 20 pixels per piece.

constexpr TColor kBanColor = 0x0EAFE4;
// The keyboard's cursor: blue, which neither the board, its lines nor a selected piece use.
constexpr TColor kCursorColor = 0xFF0000;

// The file and rank labels are kFileNumerals and kRankNumerals (rules/square.h).
extern const char kNariMark[];

// Pixel to file, rank and hand position; the divisions truncate toward zero, so a result can
// lie outside the board or the hand, which callers treat as nothing.
int BanXToFile(int x);
int BanYToRank(int y);
int Dai0YToIndex(int x, int y);
int Dai1YToIndex(int x, int y);

void DrawBan();
void DrawBanKoma(SgBan& ban);
void CopyBan(TPaintBox* box);
void ClearDai();
// Sorts the side's hand in place before drawing it, so hand positions follow the picture.
void DrawMochiKoma(SgBan& ban, Side side);
void CopyDai(TPaintBox* box);
// The square drawn at this row and column of the grid, counted from the top left.
SquareIndex SquareAt(int row, int column);
// Where a square is drawn on the board, between its grid lines, and a piece at this position of
// the side's stand with a margin round it, in their boxes' pixels.
TRect BanSquareRect(SquareIndex square);
TRect DaiPieceRect(Side side, int index);

// The cursor's outline, two pixels thick, just inside the square's grid lines, or round the
// piece at this position of the side's stand (drawn after that stand's pieces), wherever the
// board's orientation puts them.
void DrawBanCursor(SquareIndex square);
void DrawDaiCursor(Side side, int index);
LOGFONTA* MakeKomaFont(LOGFONTA* out, int escapement);

// The turn label ("先手:1手目", in the language in use) and the status text ("先手番です", as
// designed, for Tr under "SgMain") for the position.
std::string TurnText(const SgBan& ban);
const char* TurnStatusText(const SgBan& ban);
