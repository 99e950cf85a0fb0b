// Writes the records of three short matches as Save writes them, for other programs' readers to
// check (match_check.mjs): a resignation, a fallen flag and a paused game, each as NAME.kif
// (Shift_JIS), NAME.kifu (UTF-8) and NAME.csa, with NAME.json saying what a reader must find:
// the names, the dates, the time control, each move's time in whole seconds and the end with
// its own time. The clocks read a fake source and the dates a fixed wall clock; run with TZ=UTC.
// Usage: ui_match_records DIR

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "fileio/safe_file.h"
#include "kifu/formats.h"
#include "record/game_kifu.h"
#include "rules/sg_ban.h"
#include "ui/sg_match_kifu.h"

namespace {

constexpr std::time_t kBegan = 1767258000;  // 2026/01/01 09:00:00 UTC
constexpr std::time_t kEnded = kBegan + 754;
constexpr Millis kMinute = 60000;

enum class How { Resign, TimeUp, Pause };

struct Match {
  const char* name;
  const char* sente;
  const char* gote;
  TimeControl control;
  std::vector<Millis> thoughts;  // each move's, Sente's first
  Millis last;                   // the side on move's thought until the end
  How how;
  // What the readers must find besides the names, as a JSON object's members.
  const char* expected;
};

const Match kMatches[] = {
    {"resigned",
     "羽生善治",
     "藤井聡太",
     {10 * kMinute, 30000, 0},
     {3400, 12999, 65200, 1500},
     2700,
     How::Resign,
     R"("start": "2026/01/01 09:00:00",
     "end": "2026/01/01 09:12:34", "kifTimeLimit": "10分", "kifByoyomi": "30秒",
     "csaTimeLimit": "00:10+30", "times": [3, 12, 65, 1], "endTime": 2, "how": "resign")"},
    {"flag",
     "先手",
     "後手",
     {0, 10000, 0},
     {2000, 9999},
     10000,
     How::TimeUp,
     R"("start": "2026/01/01 09:00:00",
     "end": "2026/01/01 09:12:34", "kifTimeLimit": "0分", "kifByoyomi": "10秒",
     "csaTimeLimit": "00:00+10", "times": [2, 9], "endTime": 10, "how": "timeout")"},
    {"paused",
     "Habu",
     "Fujii",
     {3 * kMinute, 0, 2000},
     {4000, 61000, 500},
     7000,
     How::Pause,
     R"("start": "2026/01/01 09:00:00", "end": null,
     "kifTimeLimit": "3分+2秒", "kifByoyomi": null, "csaTimeLimit": null,
     "times": [4, 61, 0], "endTime": 7, "how": "interrupt")"},
};

// Plain opening moves, enough for the longest match.
const int kMoves[][4] = {{6, 6, 6, 5}, {2, 2, 2, 3}, {1, 6, 1, 5}, {7, 2, 7, 3}};

bool Write(const std::string& path, const std::string& text) {
  std::string why;
  if (WriteFileSafely(path, text, &why)) return true;
  std::fprintf(stderr, "ui_match_records: %s: %s\n", path.c_str(), why.c_str());
  return false;
}

bool WriteMatch(const std::string& dir, const Match& m) {
  Millis at = 50000;
  std::time_t wall = kBegan;
  SgMatch match([&at] { return at; }, [&wall] { return wall; });
  SgBan ban;
  MatchSettings settings;
  settings.names[Sente] = m.sente;
  settings.names[Gote] = m.gote;
  settings.controls[Sente] = settings.controls[Gote] = m.control;
  match.Start(settings, 0, Sente);
  for (std::size_t i = 0; i < m.thoughts.size(); ++i) {
    const int* move = kMoves[i];
    at += m.thoughts[i];
    if (!ban.Move(MakeSquare(move[0], move[1]), MakeSquare(move[2], move[3]), false)) return false;
    match.Moved();
  }
  at += m.last;
  wall = kEnded;
  if (m.how == How::Resign) match.Resign();
  if (m.how == How::TimeUp && !match.CheckTime()) return false;
  if (m.how == How::Pause) match.Pause();
  const std::string base = dir + "/" + m.name;
  for (Format format : {Format::Kif, Format::Kifu, Format::Csa}) {
    Kifu kifu = GameKifu(Kifu{}, ban);
    AddMatchToKifu(match, format, &kifu);
    std::string text;
    KifuError error;
    if (!WriteKifu(format, kifu, &text, &error, nullptr)) return false;
    if (!Write(base + "." + FormatName(format), text)) return false;
  }
  return Write(base + ".json", std::string("{\"sente\": \"") + m.sente + "\", \"gote\": \"" +
                                   m.gote + "\", " + m.expected + "}\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ui_match_records DIR\n");
    return 2;
  }
  for (const Match& m : kMatches) {
    if (!WriteMatch(argv[1], m)) {
      std::fprintf(stderr, "ui_match_records: %s not written\n", m.name);
      return 1;
    }
  }
  return 0;
}
