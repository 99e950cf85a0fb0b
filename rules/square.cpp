#include "square.h"

#include <cmath>

const char* const kFileNumerals[9] = {"１", "２", "３", "４", "５", "６", "７", "８", "９"};
const char* const kRankNumerals[9] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};

int SquareDistance(SquareIndex a, SquareIndex b) {
  const int dx = FileOf(a) - FileOf(b);
  const int dy = RankOf(a) - RankOf(b);
  return static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}
