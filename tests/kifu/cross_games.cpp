// Writes random games that stay within standard shogi, each exported to every format, for the
// cross-check with independent record libraries: DIR/game_N.{kif,kifu,ki2,ki2u,csa,usi,sfen}.
// Usage: kifu_cross_games DIR COUNT

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kifu/departure.h"
#include "kifu/formats.h"
#include "kifu/kqv.h"
#include "tests/record/random_game.h"

namespace {

// Makes a random ply that standard shogi allows too; false when there is none (mate).
bool PlayStandardPly(SgBan* ban, std::mt19937* rng, SquareIndex* lastTo) {
  std::vector<random_game::Ply> legal;
  random_game::AddBoardMoves(*ban, &legal);
  random_game::AddDrops(*ban, &legal);
  // Kinds are taken before any trial: taking back a trial drop reorders the hand.
  std::vector<Sashite> candidates;
  for (const random_game::Ply& p : legal) {
    const KomaKind kind =
        p.drop ? (*std::next(ban->Mochi(ban->Turn())->begin(), p.from))->Kind() : FU;
    candidates.push_back(MakeSashite(*ban, p.drop ? kInHand : SquareIndex(p.from),
                                     SquareIndex(p.to), p.promote, kind, *lastTo));
  }
  std::shuffle(candidates.begin(), candidates.end(), *rng);
  for (const Sashite& te : candidates) {
    if (!ApplySashite(ban, te)) std::abort();
    if (FindDeparture(ban, te) == DepartureKind::None) {
      *lastTo = te.to;
      return true;
    }
    ban->Undo();
  }
  return false;
}

bool WriteFile(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary);
  out << data;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: kifu_cross_games DIR COUNT\n";
    return 2;
  }
  const std::string dir = argv[1];
  const int count = std::atoi(argv[2]);
  for (int n = 0; n < count; ++n) {
    std::mt19937 rng(1000 + n);
    SgBan game;
    SquareIndex lastTo = kInHand;
    const int plies = 20 + static_cast<int>(rng() % 200);
    while (game.MoveCount() < plies && PlayStandardPly(&game, &rng, &lastTo)) {
    }
    std::ostringstream record;
    game.Save(record);
    SgBan replayed;
    KqvReport report;
    std::vector<Sashite> te;
    ReplayKqv(record.str(), &replayed, &report, &te, false);
    const std::string base = dir + "/game_" + std::to_string(n);
    const std::pair<Format, const char*> formats[] = {
        {Format::Kif, ".kif"},   {Format::Kifu, ".kifu"}, {Format::Ki2, ".ki2"},
        {Format::Ki2u, ".ki2u"}, {Format::Csa, ".csa"},   {Format::Usi, ".usi"},
        {Format::Sfen, ".sfen"}};
    for (const auto& [format, ext] : formats) {
      std::string data;
      KifuError error;
      if (!Export(format, te, replayed, &data, &error) || !WriteFile(base + ext, data)) {
        std::cerr << base << ext << ": " << error.reason << "\n";
        return 1;
      }
    }
  }
  return 0;
}
