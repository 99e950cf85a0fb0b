// Writes random games that stay within standard shogi, each exported to every format, for the
// cross-check with independent record libraries: DIR/game_N.{kif,kifu,ki2,ki2u,csa,usi,sfen}.
// Each game is also written as a record with what CSA holds besides the moves (names, header,
// comments, times, an end) in DIR/game_N.rec.csa, with what the record held in
// DIR/game_N.rec.json; and every fourth game is played from a handicap instead, written as
// DIR/hand_N.{csa,usi,sfen}. Records with all the KIF family keeps besides the moves are written
// too (rich_games.h).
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
#include "kifu/escape.h"
#include "kifu/formats.h"
#include "kifu/kqv.h"
#include "tests/kifu/rich_games.h"
#include "tests/kifu/standard_game.h"

namespace {

bool WriteFile(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary);
  out << data;
  return static_cast<bool>(out);
}

// The ends a game is given, by the names the cross-check knows them by. A side's foul
// (ILLEGAL_ACTION) is left out: the libraries read it otherwise than the protocol says.
const std::pair<KifuEnd, const char*> kEnds[] = {
    {KifuEnd::Toryo, "toryo"},           {KifuEnd::Chudan, "chudan"},
    {KifuEnd::Sennichite, "sennichite"}, {KifuEnd::Jishogi, "jishogi"},
    {KifuEnd::JikanGire, "time_up"},     {KifuEnd::HansokuMake, "illegal_move"},
    {KifuEnd::Nyugyoku, "kachi"},        {KifuEnd::Tsumi, "tsumi"},
    {KifuEnd::Fuzumi, "fuzumi"}};

// The game as a record with CSA's header keys, comments before the first move and after a few
// others, a time for every move and an end.
Kifu Annotated(const std::vector<Sashite>& plies, int n, std::mt19937* rng, const char** end) {
  Kifu kifu;
  const std::string game = std::to_string(n);
  kifu.header = {{KifuKey::Sente, "N+", "先手 " + game},
                 {KifuKey::Gote, "N-", "後手, " + game},
                 {KifuKey::Event, "$EVENT", "練習対局: 第" + game + "局"},
                 {KifuKey::Site, "$SITE", "東京"},
                 {KifuKey::Start, "$START_TIME", "2026/01/02 10:00:00"},
                 {KifuKey::End, "$END_TIME", "2026/01/02 12:34:56"},
                 {KifuKey::TimeLimit, "$TIME_LIMIT", "01:30+30"},
                 {KifuKey::Opening, "$OPENING", "YAGURA"}};
  for (const Sashite& te : plies)
    kifu.main.moves.push_back({te, static_cast<std::int32_t>((*rng)() % 600) * 1000});
  kifu.main.comments[0] = {"対局前, " + game};
  for (int k = 0; k < 3 && !plies.empty(); ++k) {
    const std::size_t at = 1 + (*rng)() % plies.size();
    kifu.main.comments[at].push_back("コメント " + std::to_string(at) + "-" + std::to_string(k));
  }
  const auto& e = kEnds[(*rng)() % std::size(kEnds)];
  kifu.main.end = e.first;
  *end = e.second;
  return kifu;
}

// What the record holds, for the libraries' readings to be compared with.
std::string Expected(const Kifu& kifu, const char* end) {
  std::string json = "{\"header\":{";
  for (std::size_t i = 0; i < kifu.header.size(); ++i)
    json +=
        (i ? "," : "") + JsonString(kifu.header[i].name) + ":" + JsonString(kifu.header[i].value);
  json += "},\"comments\":{";
  bool first = true;
  for (const auto& [at, lines] : kifu.main.comments) {
    json += (first ? "" : ",") + std::string("\"") + std::to_string(at) + "\":[";
    for (std::size_t i = 0; i < lines.size(); ++i) json += (i ? "," : "") + JsonString(lines[i]);
    json += "]";
    first = false;
  }
  json += "},\"times\":[";
  for (std::size_t i = 0; i < kifu.main.moves.size(); ++i)
    json += (i ? "," : "") + std::to_string(kifu.main.moves[i].elapsedMs / 1000);
  return json + "],\"end\":\"" + end + "\"}\n";
}

// The starts of the handicap games: Gote, with fewer pieces, moves first.
const char* const kHandicaps[] = {"PI22KA\n-\n", "PI82HI22KA\n-\n", "PI11KY\n-\n",
                                  "PI82HI22KA11KY91KY\n-\n"};

// A random standard game from a handicap start, as a record.
Kifu HandicapGame(int n, std::mt19937* rng) {
  Kifu kifu;
  KifuError error;
  if (!ReadKifu(Format::Csa, kHandicaps[(n / 4) % 4], &kifu, &error)) std::abort();
  SgBan game;
  game.SetUp(kifu.start.position);
  SquareIndex lastTo = kInHand;
  const int plies = 20 + static_cast<int>((*rng)() % 150);
  while (game.MoveCount() < plies &&
         standard_game::PlayStandardPly(&game, rng, &lastTo, &kifu.main.moves)) {
  }
  return kifu;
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
    while (game.MoveCount() < plies && standard_game::PlayStandardPly(&game, &rng, &lastTo)) {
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
    const char* end = "";
    const Kifu annotated = Annotated(te, n, &rng, &end);
    std::string csa;
    KifuError error;
    if (!WriteKifu(Format::Csa, annotated, &csa, &error, nullptr) ||
        !WriteFile(base + ".rec.csa", csa) ||
        !WriteFile(base + ".rec.json", Expected(annotated, end)))
      return 1;
    if (n % 4 != 0) continue;
    const Kifu handicap = HandicapGame(n, &rng);
    const std::string hand = dir + "/hand_" + std::to_string(n);
    for (const auto& [format, ext] : {std::pair{Format::Kif, ".kif"},
                                      {Format::Kifu, ".kifu"},
                                      {Format::Ki2, ".ki2"},
                                      {Format::Ki2u, ".ki2u"},
                                      {Format::Csa, ".csa"},
                                      {Format::Usi, ".usi"},
                                      {Format::Sfen, ".sfen"}}) {
      std::string data;
      if (!WriteKifu(format, handicap, &data, &error, nullptr) || !WriteFile(hand + ext, data)) {
        std::cerr << hand << ext << ": " << error.reason << "\n";
        return 1;
      }
    }
  }
  return WriteRichGames(dir, count) ? 0 : 1;
}
