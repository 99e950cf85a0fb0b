#include "square.h"

#include <cmath>

int SquareDistance(SquareIndex a, SquareIndex b) {
  const int dx = FileOf(a) - FileOf(b);
  const int dy = RankOf(a) - RankOf(b);
  return static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}
