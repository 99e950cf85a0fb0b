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

// One step from `from` toward `to`, diagonally when both coordinates differ.
SquareIndex StepToward(SquareIndex from, SquareIndex to);

enum Side : std::uint8_t { Sente = 0, Gote = 1 };

constexpr Side OtherSide(Side side) { return side == Sente ? Gote : Sente; }
