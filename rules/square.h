#pragma once

#include <cstdint>

// A square code: file + 9 * rank for the 81 board squares (0..80), or kInHand for a piece that
// lies in a hand. File 0 is the file labelled "１" (drawn rightmost), rank 0 the top row.
class SquareIndex {
 public:
  constexpr SquareIndex() = default;
  constexpr explicit SquareIndex(int code) : code(static_cast<std::uint8_t>(code)) {}

  constexpr int Code() const { return code; }
  constexpr bool operator==(SquareIndex other) const { return code == other.code; }
  constexpr bool operator!=(SquareIndex other) const { return code != other.code; }

 private:
  std::uint8_t code = 0;
};

constexpr int kSquareCount = 81;
constexpr SquareIndex kInHand{81};

// Callers pass x and y in 0..8.
constexpr SquareIndex MakeSquare(int x, int y) { return SquareIndex(x + 9 * y); }
constexpr int FileOf(SquareIndex s) { return s.Code() % 9; }
constexpr int RankOf(SquareIndex s) { return s.Code() / 9; }
constexpr bool IsBoardSquare(SquareIndex s) { return s.Code() < kSquareCount; }

// The integer part of the Euclidean distance: 1 exactly for the eight neighbouring squares.
int SquareDistance(SquareIndex a, SquareIndex b);

// SquareDistance(a, b) == 1 without the square root: dx² + dy² is 1 or 2.
constexpr bool IsNeighbour(SquareIndex a, SquareIndex b) {
  const int dx = FileOf(a) - FileOf(b);
  const int dy = RankOf(a) - RankOf(b);
  const int n = dx * dx + dy * dy;
  return n == 1 || n == 2;
}

// One step from `from` toward `to`, diagonally when both coordinates differ.
constexpr SquareIndex StepToward(SquareIndex from, SquareIndex to) {
  const int dx = FileOf(to) - FileOf(from);
  const int dy = RankOf(to) - RankOf(from);
  return MakeSquare(FileOf(from) + (dx > 0) - (dx < 0), RankOf(from) + (dy > 0) - (dy < 0));
}

// Whether the two squares share a file, a rank or a diagonal.
constexpr bool IsOnOneLine(SquareIndex a, SquareIndex b) {
  const int dx = FileOf(a) - FileOf(b);
  const int dy = RankOf(a) - RankOf(b);
  return dx == 0 || dy == 0 || dx == dy || dx == -dy;
}

enum Side : std::uint8_t { Sente = 0, Gote = 1 };

constexpr Side OtherSide(Side side) { return side == Sente ? Gote : Sente; }

// The rank as `side` counts it, like Stockfish's relative_rank but in shogi's sense: 0 is the
// rank farthest from the side's camp (where its pieces end their advance), 8 its own back rank.
// Sente's count is the board's own.
constexpr int RelativeRank(Side side, SquareIndex s) {
  return side == Sente ? RankOf(s) : 8 - RankOf(s);
}

// How squares are labelled: file index x is "１".."９" (full-width digits), rank index y
// "一".."九" (kanji numerals), so (6, 6) is "７七". The board, KIF and every other Japanese
// notation use these.
extern const char* const kFileNumerals[9];
extern const char* const kRankNumerals[9];
