// A match in the game's record: names, dates, the time control as each format spells it, each
// move's time and the end, against a fake time source and a fixed wall clock.

#include "ui/sg_match_kifu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/game_kifu.h"
#include "rules/sg_ban.h"

namespace {

constexpr std::time_t kBegan = 1767258000;

// Runs a board and a match side by side on clocks that the tests move by hand. The two lambdas
// capture this, so a copied Game would go on reading the clocks of the first one. The clocks are
// declared before the match so that they have values when it is built.
struct Game {
  Millis at = 40000;
  std::time_t wall = kBegan;
  SgMatch match{[this] { return at; }, [this] { return wall; }};
  SgBan ban;

  void Move(int fromFile, int fromRank, int toFile, int toRank, Millis think) {
    // Time passes before the move and Moved() follows it, so the thinking time goes to the side
    // that moved. A refused move returns before Moved(), leaving the match as it was.
    at += think;
    ASSERT_TRUE(ban.Move(MakeSquare(fromFile, fromRank), MakeSquare(toFile, toRank), false));
    match.Moved();
  }
  Kifu Record(Format format = Format::Kif) {
    // The moves have to be in the record before the match is added, because the match writes their
    // times.
    Kifu kifu = GameKifu(Kifu{}, ban);
    AddMatchToKifu(match, format, &kifu);
    return kifu;
  }
};

MatchSettings Settings(TimeControl sente, TimeControl gote) {
  MatchSettings settings;
  settings.names[Sente] = "羽生善治";
  settings.names[Gote] = "藤井聡太";
  settings.controls[Sente] = sente;
  settings.controls[Gote] = gote;
  settings.eachSide = sente != gote;
  return settings;
}

// A value of -1 marks a move without a time, such as one made before the match.
std::vector<std::int32_t> Times(const Kifu& kifu) {
  std::vector<std::int32_t> times;
  for (const KifuMove& move : kifu.main.moves) times.push_back(move.elapsedMs);
  return times;
}

std::string Value(const Kifu& kifu, KifuKey key) {
  const std::string* value = kifu.Value(key);
  return value ? *value : "(none)";
}

TEST(MatchKifu, NamesDatesControlAndTimesAfterTheMovesBeforeTheMatch) {
  Game g;
  g.Move(6, 6, 6, 5, 0);  // before the match
  // The 1 matches the one move already on the board, so the first time measured belongs to the
  // second move.
  g.match.Start(Settings({10 * 60000, 30000, 0}, {10 * 60000, 30000, 0}), 1, Gote);
  g.Move(2, 2, 2, 3, 1500);
  g.Move(8, 6, 8, 5, 12999);
  g.Move(3, 2, 3, 3, 61000);
  g.at += 4321;
  g.wall += 3600;
  g.match.Resign();
  const Kifu kifu = g.Record();
  EXPECT_EQ(Value(kifu, KifuKey::Sente), "羽生善治");
  EXPECT_EQ(Value(kifu, KifuKey::Gote), "藤井聡太");
  EXPECT_EQ(Value(kifu, KifuKey::Start), KifuDateText(kBegan));
  EXPECT_EQ(Value(kifu, KifuKey::End), KifuDateText(kBegan + 3600));
  EXPECT_EQ(Value(kifu, KifuKey::TimeLimit), "10分");
  EXPECT_EQ(Value(kifu, KifuKey::Byoyomi), "30秒");
  // Times are cut to whole seconds, not rounded: 1500 gives 1000 and 12999 gives 12000.
  EXPECT_EQ(Times(kifu), (std::vector<std::int32_t>{-1, 1000, 12000, 61000}));
  EXPECT_EQ(kifu.main.end, KifuEnd::Toryo);
  EXPECT_EQ(kifu.main.endElapsedMs, 4000) << "the resigner's thought, in whole seconds";
  // Saved again, the record keeps one line of each.
  Kifu again = kifu;
  AddMatchToKifu(g.match, Format::Kif, &again);
  EXPECT_EQ(again.header.size(), kifu.header.size());
}

TEST(MatchKifu, EndAsTheMatchStands) {
  struct Row {
    const char* name;
    int course;  // 0 playing, 1 paused, 2 resigned, 3 flag fallen
    KifuEnd end;
    bool ended;
  };
  const Row rows[] = {
      {"playing", 0, KifuEnd::None, false},
      {"paused", 1, KifuEnd::Chudan, false},
      {"resigned", 2, KifuEnd::Toryo, true},
      {"flag fallen", 3, KifuEnd::KireMake, true},
  };
  for (const Row& row : rows) {
    Game g;
    g.match.Start(Settings({60000, 0, 0}, {60000, 0, 0}), 0, Sente);
    g.Move(6, 6, 6, 5, 2000);
    // Sente's move took 2000, and now Gote thinks. Gote has 60000 and no byoyomi, so the flag
    // falls when exactly that much has passed.
    g.at += row.course == 3 ? 60000 : 3000;
    if (row.course == 1) g.match.Pause();
    if (row.course == 2) g.match.Resign();
    if (row.course == 3) {
      ASSERT_TRUE(g.match.CheckTime()) << row.name;
    }
    const Kifu kifu = g.Record();
    EXPECT_EQ(kifu.main.end, row.end) << row.name;
    EXPECT_EQ(kifu.main.endElapsedMs,
              row.end == KifuEnd::None ? -1 : (row.course == 3 ? 60000 : 3000))
        << row.name;
    // A pause gives an end mark and an elapsed time but no end date, because the match isn't over.
    EXPECT_EQ(kifu.Value(KifuKey::End) != nullptr, row.ended) << row.name;
    EXPECT_EQ(Times(kifu), (std::vector<std::int32_t>{2000})) << row.name;
  }
  Game off;
  off.Move(6, 6, 6, 5, 2000);
  EXPECT_TRUE(off.Record().header.empty()) << "no match";
}

TEST(MatchKifu, ControlsOfEachSide) {
  struct Row {
    const char* name;
    TimeControl sente, gote;
    Format format;
    const char* limit;
    const char* byoyomi;
  };
  // A control holds main time, byoyomi and increment in milliseconds, so {180000, 0, 2000} reads
  // 3分+2秒. When the sides differ, KIF names both in each value, while CSA, which joins main time
  // and byoyomi in one value, writes none.
  const Row rows[] = {
      {"KIF, one control",
       {3 * 60000, 0, 2000},
       {3 * 60000, 0, 2000},
       Format::Kif,
       "3分+2秒",
       "(none)"},
      {"KIF, byoyomi only", {0, 30000, 0}, {0, 30000, 0}, Format::Kif, "0分", "30秒"},
      {"KIF, each its own",
       {10 * 60000, 30000, 0},
       {0, 30000, 0},
       Format::Kif,
       "先手10分 後手0分",
       "先手30秒 後手30秒"},
      {"KIF, no limit", {0, 0, 0}, {0, 0, 0}, Format::Kif, "(none)", "(none)"},
      {"CSA, one control",
       {10 * 60000, 30000, 0},
       {10 * 60000, 30000, 0},
       Format::Csa,
       "00:10+30",
       "(none)"},
      {"CSA, each its own", {10 * 60000, 30000, 0}, {0, 30000, 0}, Format::Csa, "(none)", "(none)"},
  };
  for (const Row& row : rows) {
    Game g;
    g.match.Start(Settings(row.sente, row.gote), 0, Sente);
    const Kifu kifu = g.Record(row.format);
    EXPECT_EQ(Value(kifu, KifuKey::TimeLimit), row.limit) << row.name;
    EXPECT_EQ(Value(kifu, KifuKey::Byoyomi), row.byoyomi) << row.name;
  }
}

}  // namespace
