// Writes real-length games for the batch benchmark: DIR/game_N.kifu, each a seeded random game
// of 90 to 150 moves within standard shogi, with the header lines real records carry.
// Usage: batch_games DIR COUNT

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include "kifu/formats.h"
#include "tests/kifu/standard_game.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: batch_games DIR COUNT\n";
    return 2;
  }
  const std::string dir = argv[1];
  const int count = std::atoi(argv[2]);
  for (int n = 0; n < count; ++n) {
    std::mt19937 rng(5000 + n);
    SgBan game;
    SquareIndex lastTo = kInHand;
    std::vector<KifuMove> moves;
    const int plies = 90 + static_cast<int>(rng() % 61);
    while (game.MoveCount() < plies &&
           standard_game::PlayStandardPly(&game, &rng, &lastTo, &moves)) {
    }
    std::vector<Sashite> te;
    for (const KifuMove& move : moves) te.push_back(move.te);
    std::string kif;
    KifuError error;
    if (!Export(Format::Kifu, te, game, &kif, &error)) {
      std::cerr << "game " << n << ": " << error.reason << "\n";
      return 1;
    }
    const std::string header = "開始日時：2026/01/02 10:00\r\n棋戦：練習対局\r\n先手：先手 " +
                               std::to_string(n) + "\r\n後手：後手 " + std::to_string(n) + "\r\n";
    std::ofstream out(dir + "/game_" + std::to_string(n) + ".kifu", std::ios::binary);
    out << header << kif;
    if (!out) return 1;
  }
  return 0;
}
