#include "tests/kifu/rich_games.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "kifu/escape.h"
#include "kifu/formats.h"
#include "record/kifu.h"
#include "tests/kifu/standard_game.h"

namespace {

// The ends both record libraries name; the rest they read as words of their own.
constexpr std::pair<KifuEnd, const char*> kEnds[] = {
    {KifuEnd::Toryo, "Toryo"},
    {KifuEnd::Chudan, "Chudan"},
    {KifuEnd::Sennichite, "Sennichite"},
    {KifuEnd::Jishogi, "Jishogi"},
    {KifuEnd::KireMake, "KireMake"},
    {KifuEnd::HansokuKachi, "HansokuKachi"},
    {KifuEnd::HansokuMake, "HansokuMake"},
    {KifuEnd::Tsumi, "Tsumi"},
    {KifuEnd::Fuzumi, "Fuzumi"},
};

std::string Usi(const Sashite& te) {
  constexpr char kLetters[] = "KRBGSNLP";
  const auto square = [](SquareIndex s) {
    return std::string(1, static_cast<char>('1' + FileOf(s))) + static_cast<char>('a' + RankOf(s));
  };
  if (te.IsDrop()) return std::string(1, kLetters[te.kind]) + "*" + square(te.to);
  return square(te.from) + square(te.to) + (te.promote ? "+" : "");
}

// A variation of one to four random moves from the position on `ban`, its first move none of
// `taken` (a reader takes a move already there for the same line); empty when it finds none. The
// board is left as it was.
KifuLine RandomLine(SgBan* ban, SquareIndex lastTo, const std::vector<Sashite>& taken,
                    std::mt19937* rng) {
  KifuLine line;
  const int before = ban->MoveCount();
  for (int tries = 0; tries < 20 && line.moves.empty(); ++tries) {
    SquareIndex to = lastTo;
    if (!standard_game::PlayStandardPly(ban, rng, &to, &line.moves)) break;
    bool fresh = true;
    for (const Sashite& t : taken) fresh = fresh && Usi(t) != Usi(line.moves[0].te);
    const std::size_t length = fresh ? 1 + (*rng)() % 4 : 0;
    while (fresh && line.moves.size() < length &&
           standard_game::PlayStandardPly(ban, rng, &to, &line.moves)) {
    }
    if (!fresh) line.moves.clear();
    for (KifuMove& move : line.moves)
      move.elapsedMs = static_cast<std::int32_t>(1000 * ((*rng)() % 90));
    while (ban->MoveCount() > before) ban->Undo();
  }
  return line;
}

// Plays the first `count` moves of a line on the board.
void Play(SgBan* ban, const KifuLine& line, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) ApplySashite(ban, line.moves[i].te);
}

// Adds a variation to `line` at move `at` (one more choice beside those there), the board standing
// at the line's start; returns it, or null when none was found.
KifuLine* AddVariation(KifuLine* line, std::size_t at, SgBan* ban, std::mt19937* rng) {
  const int before = ban->MoveCount();
  Play(ban, *line, at);
  std::vector<Sashite> taken = {line->moves[at].te};
  for (const KifuLine& v : line->variations[at]) taken.push_back(v.moves[0].te);
  const SquareIndex lastTo = at > 0 ? line->moves[at - 1].te.to : kInHand;
  KifuLine added = RandomLine(ban, lastTo, taken, rng);
  while (ban->MoveCount() > before) ban->Undo();
  if (added.moves.empty()) return nullptr;
  if (added.moves.size() > 1) added.comments[1] = {"変化の一手目"};
  line->variations[at].push_back(std::move(added));
  return &line->variations[at].back();
}

Kifu RichKifu(const std::vector<Sashite>& plies, int n, std::mt19937* rng) {
  Kifu kifu;
  const std::string name = std::to_string(n);
  kifu.header = {{KifuKey::Start, "開始日時", "2026/01/02 10:00:00"},
                 {KifuKey::End, "終了日時", "2026/01/02 11:00:00"},
                 {KifuKey::Event, "棋戦", "練習対局 " + name},
                 {KifuKey::Site, "場所", "道場"},
                 {KifuKey::TimeLimit, "持ち時間", "10分"},
                 {KifuKey::Byoyomi, "秒読み", "30秒"},
                 {KifuKey::Opening, "戦型", "力戦"},
                 {KifuKey::Sente, "先手", "先手 " + name},
                 {KifuKey::Gote, "後手", "後手 " + name},
                 {KifuKey::Other, "備考", "第" + name + "局"}};
  for (const Sashite& te : plies)
    kifu.main.moves.push_back({te, static_cast<std::int32_t>(1000 * ((*rng)() % 600))});
  kifu.main.comments[0] = {"対局開始"};
  for (int i = 0; i < 3; ++i) {
    const std::size_t at = 1 + (*rng)() % plies.size();
    kifu.main.comments[at] = {"コメント " + std::to_string(at)};
    if (i == 0) kifu.main.comments[at].push_back("二行目");
  }
  kifu.main.end = kEnds[n % std::size(kEnds)].first;
  SgBan ban;
  for (int v = 0; v < 2; ++v) {
    const std::size_t at = (*rng)() % plies.size();
    KifuLine* line = AddVariation(&kifu.main, at, &ban, rng);
    // Every other game, a variation of the variation from its second move.
    if (line == nullptr || line->moves.size() < 2 || n % 2 != 0) continue;
    Play(&ban, kifu.main, at);
    AddVariation(line, 1, &ban, rng);
    while (ban.MoveCount() > 0) ban.Undo();
  }
  return kifu;
}

// What a reader must find in each line of play, the main line first: the number of its first
// move, its moves in USI, their times in seconds (when the format keeps them), its comments by
// the number of moves before them, and its end.
void AppendLines(const KifuLine& line, std::size_t first, bool times, std::string* json) {
  *json += std::string(json->back() == '[' ? "" : ",") + "{\"ply\":" + std::to_string(first + 1) +
           ",\"usi\":[";
  for (std::size_t i = 0; i < line.moves.size(); ++i)
    *json += (i ? "," : "") + JsonString(Usi(line.moves[i].te));
  *json += "],\"times\":";
  if (times) {
    *json += "[";
    for (std::size_t i = 0; i < line.moves.size(); ++i)
      *json += (i ? "," : "") + std::to_string(line.moves[i].elapsedMs / 1000);
    *json += "]";
  } else {
    *json += "null";
  }
  *json += ",\"comments\":{";
  bool firstComment = true;
  for (const auto& [at, lines] : line.comments) {
    *json += std::string(firstComment ? "" : ",") + JsonString(std::to_string(at)) + ":[";
    for (std::size_t i = 0; i < lines.size(); ++i) *json += (i ? "," : "") + JsonString(lines[i]);
    *json += "]";
    firstComment = false;
  }
  const char* end = "";
  for (const auto& [e, name] : kEnds) {
    if (e == line.end) end = name;
  }
  *json += std::string("},\"end\":") + (line.end == KifuEnd::None ? "null" : JsonString(end));
  // The side to move at the end: the side after the last move's.
  const Side last = line.moves.empty() ? Gote : line.moves.back().te.side;
  *json += std::string(",\"toMove\":\"") + (last == Sente ? "-" : "+") + "\"}";
  for (const auto& [at, choices] : line.variations) {
    for (const KifuLine& v : choices) AppendLines(v, first + at, times, json);
  }
}

std::string Expected(const Kifu& kifu, bool times) {
  std::string json = "{\"header\":[";
  for (std::size_t i = 0; i < kifu.header.size(); ++i)
    json += (i ? ",[" : "[") + JsonString(kifu.header[i].name) + "," +
            JsonString(kifu.header[i].value) + "]";
  json += "],\"lines\":[";
  AppendLines(kifu.main, 0, times, &json);
  return json + "]}\n";
}

bool WriteFile(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary);
  out << data;
  return static_cast<bool>(out);
}

}  // namespace

bool WriteRichGames(const std::string& dir, int count) {
  for (int n = 0; n < count; ++n) {
    std::mt19937 rng(5000 + n);
    SgBan game;
    SquareIndex lastTo = kInHand;
    std::vector<Sashite> plies;
    const int length = 10 + static_cast<int>(rng() % 60);
    std::vector<KifuMove> made;
    while (game.MoveCount() < length &&
           standard_game::PlayStandardPly(&game, &rng, &lastTo, &made)) {
    }
    for (const KifuMove& move : made) plies.push_back(move.te);
    const Kifu kifu = RichKifu(plies, n, &rng);
    const std::string base = dir + "/rich_" + std::to_string(n);
    const std::pair<Format, const char*> formats[] = {{Format::Kif, ".kif"},
                                                      {Format::Kifu, ".kifu"},
                                                      {Format::Ki2, ".ki2"},
                                                      {Format::Ki2u, ".ki2u"}};
    for (const auto& [format, ext] : formats) {
      std::string data;
      KifuError error;
      if (!WriteKifu(format, kifu, &data, &error, nullptr) || !WriteFile(base + ext, data)) {
        std::cerr << base << ext << ": " << error.reason << "\n";
        return false;
      }
    }
    if (!WriteFile(base + ".kif.json", Expected(kifu, true)) ||
        !WriteFile(base + ".ki2.json", Expected(kifu, false)))
      return false;
  }
  return true;
}
